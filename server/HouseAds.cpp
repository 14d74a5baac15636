/*
 * Keeps one inventory of clips as a JSON document and serves it, with the clips' pictures, over
 * HTTP. Publishing refuses the whole inventory at the first fault, while reading drops the bad
 * clips and serves the rest; both use the same clip check. List and picture requests go through
 * the same filtered view, read from storage on each call, so a picture is served only while its
 * clip passes the check.
 */
#include "server/HouseAds.h"

#include "server/JsonLimits.h"
#include "server/Log.h"

namespace server {
namespace {

using nlohmann::json;

constexpr const char* kCollection = "Ads";
constexpr const char* kInventoryId = "inventory";

// Text that is not valid UTF-8 gets replacement characters; the library's default handler would
// throw instead.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

HttpReply Error(int status, const std::string& message) {
    return HttpReply{status, Dump(json{{"error", message}}), "application/json"};
}

json NoFill() { return json{{"fill", false}, {"clips", json::array()}}; }

bool IsWebAddress(const std::string& link) {
    return link.size() <= HouseAds::kMaxLinkBytes && (link.starts_with("https://") || link.starts_with("http://")) &&
           link.find_first_of(" \t\r\n\"<>\\") == std::string::npos;
}

// A missing key, a value out of range and a number that is not an integer, such as 5.0, all give
// nothing.
std::optional<int> WholeNumber(const json& clip, const char* key, int low, int high) {
    const auto it = clip.find(key);
    if (it == clip.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    // Compared in 64 bits, so a value too large for int is refused before the cast could change
    // it.
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

HouseAds::HouseAds(Storage& storage_, const PictureStore& pictures_) : storage(storage_), pictures(pictures_) {}

// The result is built from the checked fields alone, so unknown keys in the input are dropped. The
// reason is set only on refusal.
std::optional<json> HouseAds::CheckClip(const json& clip, std::string& reason) {
    if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string()) {
        reason = "a clip is an object with a name";
        return std::nullopt;
    }
    const std::string name = clip["name"].get<std::string>();
    if (!PictureStore::IsValidName(name)) {
        reason = "the clip name is not a plain picture name";
        return std::nullopt;
    }
    const auto rows = WholeNumber(clip, "rows", 0, kMaxRows);
    const auto seconds = WholeNumber(clip, "seconds", kMinSeconds, kMaxSeconds);
    // A missing extraFrames means 0, but one that is present and bad becomes -1, so it is refused
    // below rather than taken as 0.
    const int extraFrames = clip.contains("extraFrames") ? WholeNumber(clip, "extraFrames", 0, 9).value_or(-1) : 0;
    // Rows 0 with extraFrames 2 is refused, while rows 1 with extraFrames 2 passes.
    if (!rows || !seconds || extraFrames < 0 || (*rows == 0 && extraFrames != 0)) {
        reason = "clip " + name + ": rows 0 (a still picture) to " + std::to_string(kMaxRows) + ", extraFrames 0 to 9, "
                 "seconds " + std::to_string(kMinSeconds) + " to " + std::to_string(kMaxSeconds);
        return std::nullopt;
    }
    json checked{{"name", name}, {"rows", *rows}, {"extraFrames", extraFrames}, {"seconds", *seconds}};
    if (clip.contains("link")) {
        if (!clip["link"].is_string() || !IsWebAddress(clip["link"].get<std::string>())) {
            reason = "clip " + name + ": the link is not an http or https address";
            return std::nullopt;
        }
        checked["link"] = clip["link"];
    }
    return checked;
}

std::optional<json> HouseAds::Current() const {
    // There are two levels of empty: no outer value is a failed read, which the callers answer
    // with 503, while an empty inner one means no inventory is stored, a normal no fill.
    auto stored = storage.GetDocument(kCollection, kInventoryId);
    if (!stored) return std::nullopt;
    if (!*stored) return NoFill();
    const json inventory = JsonLimits::Parse(**stored);
    if (inventory.is_discarded() || !inventory.is_object() || !inventory.contains("clips") ||
        !inventory["clips"].is_array()) {
        Log::Throttled("ads_inventory", "the stored ad inventory is not an object with a clip list; no fill");
        return NoFill();
    }
    json clips = json::array();
    for (const json& clip : inventory["clips"]) {
        std::string reason;
        // Valid clips past kMaxClips are dropped without a log line; invalid ones are logged
        // wherever they stand.
        if (auto checked = CheckClip(clip, reason); checked && clips.size() < kMaxClips) {
            clips.push_back(std::move(*checked));
        } else if (!checked) {
            Log::Throttled("ads_clip", "left out of the ad inventory: " + reason);
        }
    }
    // Fill needs a clip left after the checks: a stored true with no valid clip is served as
    // false. It is worked out before the list is moved from.
    const bool fill = inventory.value("fill", false) == true && !clips.empty();
    return json{{"fill", fill}, {"clips", std::move(clips)}};
}

HttpReply HouseAds::List() const {
    auto inventory = Current();
    if (!inventory) return Error(503, "the database is unavailable");
    return HttpReply{200, Dump(*inventory), "application/json"};
}

HttpReply HouseAds::Clip(std::string_view name) const {
    if (!PictureStore::IsValidName(name)) return Error(400, "invalid clip name");
    auto inventory = Current();
    if (!inventory) return Error(503, "the database is unavailable");
    // Only what the inventory lists: this is not a second picture host.
    bool listed = false;
    // The fill flag is not asked here, so a listed clip's picture is served even while fill is
    // off.
    for (const json& clip : (*inventory)["clips"]) listed = listed || clip["name"] == name;
    if (!listed) return Error(404, "no such clip");
    auto bytes = pictures.Read(name);
    if (!bytes) return Error(404, "the clip's picture is missing");
    return HttpReply{200, std::move(*bytes), PictureStore::ContentType(name)};
}

HttpReply HouseAds::Publish(std::string_view body, std::int64_t now) const {
    const json inventory = JsonLimits::Parse(std::string(body));
    if (inventory.is_discarded() || !inventory.is_object() || !inventory.contains("fill") ||
        !inventory["fill"].is_boolean() || !inventory.contains("clips") || !inventory["clips"].is_array()) {
        return Error(400, "an inventory is {\"fill\": true or false, \"clips\": [...]}");
    }
    // Tested before the loop, which reads a picture from the store for each clip, so one request
    // costs at most 20 reads.
    if (inventory["clips"].size() > kMaxClips) return Error(400, "at most " + std::to_string(kMaxClips) + " clips");
    json clips = json::array();
    for (const json& clip : inventory["clips"]) {
        std::string reason;
        auto checked = CheckClip(clip, reason);
        if (!checked) return Error(400, reason);
        // The picture is read only to prove that it exists; the bytes are dropped.
        if (!pictures.Read((*checked)["name"].get<std::string>())) {
            return Error(400, "clip " + (*checked)["name"].get<std::string>() + ": no such picture in the store");
        }
        clips.push_back(std::move(*checked));
    }
    // Reached only once every clip has passed, so a refused request leaves the stored inventory as
    // it was.
    const json stored{{"fill", inventory["fill"]}, {"clips", std::move(clips)}};
    if (!storage.PutDocument(kCollection, kInventoryId, Dump(stored), now)) {
        return Error(503, "the database is unavailable");
    }
    Log::Info("ad inventory replaced: " + std::to_string(stored["clips"].size()) + " clips, fill " +
              (stored["fill"] == true ? "on" : "off"));
    return HttpReply{204, "", "application/json"};
}

}  // namespace server
