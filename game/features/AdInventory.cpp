/*
 * Turns the server's JSON text into a checked list of clips. Parse refuses the whole answer only
 * when its outer shape is wrong; after that ReadClip judges each entry alone, so a bad clip costs
 * only itself. The helpers report failure as an empty result, and ReadClip hands the cause back in
 * a string for Parse to log.
 */
#include "game/features/AdInventory.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "game/images/ImagesData.h"
#include "game/state/OutsideJson.h"

namespace game {
namespace {

using nlohmann::json;

// `absent` decides whether a key is required: nullopt makes a missing key fail like a bad one,
// while the 0 passed for extraFrames makes it optional. The range is checked in 64 bits before
// narrowing, so 4294967301 is refused instead of wrapping to 5.
std::optional<int> WholeNumber(const json& clip, const char* key, int low, int high, std::optional<int> absent) {
    const auto it = clip.find(key);
    if (it == clip.end()) return absent;
    if (!it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

bool IsWebAddress(std::string_view link) {
    return (link.starts_with("https://") || link.starts_with("http://")) && link.size() <= 500 &&
           link.find_first_of(" \t\r\n\"<>\\") == std::string_view::npos;
}

std::optional<HouseAdClip> ReadClip(const json& clip, std::string& reason) {
    if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string()) {
        reason = "a clip without a name";
        return std::nullopt;
    }
    HouseAdClip read;
    read.name = clip["name"].get<std::string>();
    if (!ImagesData::IsSafeName(read.name)) {
        reason = "a clip name that is not a plain file name";
        return std::nullopt;
    }
    const auto rows = WholeNumber(clip, "rows", 0, AdInventory::kMaxRows, std::nullopt);
    const auto extra = WholeNumber(clip, "extraFrames", 0, 9, 0);
    const auto seconds = WholeNumber(clip, "seconds", AdInventory::kMinSeconds, AdInventory::kMaxSeconds, std::nullopt);
    // Zero rows means a single picture, which has no cells to leave empty, so 0 rows with 3 extra
    // frames is refused, while 2 rows with 3 leave 17 frames.
    if (!rows || !extra || !seconds || (*rows == 0 && *extra != 0)) {
        reason = "clip " + read.name + " has rows, extraFrames or seconds out of range";
        return std::nullopt;
    }
    read.rows = *rows;
    read.extraFrames = *extra;
    read.seconds = *seconds;
    if (clip.contains("link")) {
        if (!clip["link"].is_string() || !IsWebAddress(clip["link"].get<std::string>())) {
            reason = "clip " + read.name + " has a link that is not an http or https address";
            return std::nullopt;
        }
        read.link = clip["link"].get<std::string>();
    }
    return read;
}

}  // namespace

std::optional<AdInventory> AdInventory::Parse(std::string_view body) {
    auto parsed = OutsideJson::Parse(body, "the ad inventory");
    if (!parsed) return std::nullopt;
    const json& node = *parsed;
    if (!node.is_object() || !node.contains("fill") || !node["fill"].is_boolean() || !node.contains("clips") ||
        !node["clips"].is_array()) {
        engine::Log::Warning("the ad inventory is not {\"fill\": bool, \"clips\": [...]}; ignored");
        return std::nullopt;
    }
    AdInventory inventory;
    for (const json& clip : node["clips"]) {
        // Only accepted clips count towards the limit: three bad entries followed by twenty good
        // ones still give twenty clips.
        if (inventory.clips.size() == kMaxClips) {
            engine::Log::Warning("the ad inventory lists more than " + std::to_string(kMaxClips) + " clips; the rest left out");
            break;
        }
        std::string reason;
        if (auto read = ReadClip(clip, reason)) {
            inventory.clips.push_back(std::move(*read));
        } else {
            engine::Log::Warning("ad inventory: " + reason + "; left out");
        }
    }
    // HouseAdsProvider takes a clip index modulo the list size once fill is true, so fill must
    // never be true for an empty list.
    inventory.fill = node["fill"].get<bool>() && !inventory.clips.empty();
    return inventory;
}

}  // namespace game
