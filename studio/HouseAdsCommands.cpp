/*
 * Lists and publishes an inventory of ad clips held as JSON. List turns a response body into
 * readable lines, one per clip. Publish reads a local inventory, uploads the picture each clip
 * names, and sends the inventory last, so it does not go out when a picture it names failed to
 * upload. Publish stops at the first failure with a reason in the report; pictures already sent
 * are not withdrawn.
 */
#include "studio/HouseAdsCommands.h"

#include <nlohmann/json.hpp>

#include "studio/FileStore.h"
#include "studio/TerminalText.h"

namespace studio {
namespace {

using nlohmann::json;

// The name becomes both a local file name and part of a request path, so separators, spaces,
// non-ASCII bytes and the two dot folders are refused: "clip_1.png" passes, "a/b.png" does not.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    for (const char c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!safe) return false;
    }
    return true;
}

// Shows "?" for an absent or non-integer value, so an odd field does not spoil the listing. The
// contains test must come first, since a const lookup of a missing key is undefined.
std::string Number(const json& clip, const char* key) {
    return clip.contains(key) && clip[key].is_number_integer() ? std::to_string(clip[key].get<std::int64_t>()) : "?";
}

}  // namespace

std::optional<std::string> HouseAdsCommands::List(std::string_view body) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const json inventory = json::parse(body, nullptr, false);
    if (inventory.is_discarded() || !inventory.is_object() || !inventory.contains("fill") ||
        !inventory["fill"].is_boolean() || !inventory.contains("clips") || !inventory["clips"].is_array()) {
        return std::nullopt;
    }
    const std::size_t count = inventory["clips"].size();
    std::string text = std::string("fill: ") + (inventory["fill"] == true ? "on" : "off") + ", " +
                       std::to_string(count) + (count == 1 ? " clip\n" : " clips\n");
    for (const json& clip : inventory["clips"]) {
        // One clip without a name rejects the whole body rather than giving a partial list.
        if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string()) return std::nullopt;
        text += TerminalText::Clean(clip["name"].get<std::string>()) + "  rows " + Number(clip, "rows") +
                "  extraFrames " + Number(clip, "extraFrames") + "  " + Number(clip, "seconds") + " s";
        if (clip.contains("link") && clip["link"].is_string())
            text += "  " + TerminalText::Clean(clip["link"].get<std::string>());
        text += "\n";
    }
    return text;
}

HouseAdsCommands::Report HouseAdsCommands::Publish(StudioApi& api, const std::filesystem::path& inventoryFile,
                                                   const std::filesystem::path& pictures) {
    Report report;
    const auto text = FileStore::ReadAll(inventoryFile);
    if (!text) {
        report.error = "cannot read " + inventoryFile.string();
        return report;
    }
    const json inventory = json::parse(*text, nullptr, false);
    if (inventory.is_discarded() || !inventory.is_object() || !inventory.contains("clips") ||
        !inventory["clips"].is_array()) {
        report.error = inventoryFile.string() + " is not {\"fill\": ..., \"clips\": [...]}";
        return report;
    }
    for (const json& clip : inventory["clips"]) {
        // A clip that is no object or has no string name becomes an empty string, which
        // IsPlainName refuses, so one error path covers these cases.
        const std::string name = clip.is_object() && clip.contains("name") && clip["name"].is_string()
                                     ? clip["name"].get<std::string>()
                                     : std::string();
        if (!IsPlainName(name)) {
            report.error = "a clip of " + inventoryFile.string() + " has no plain file name: \"" +
                           TerminalText::Clean(name) + "\"";
            return report;
        }
        const auto bytes = FileStore::ReadAll(pictures / name);
        if (!bytes) {
            report.error = "no picture " + (pictures / name).string();
            return report;
        }
        const auto put = api.Put(StudioApi::Path({"images", name}), *bytes, "image/png");
        if (!put.ok) {
            report.error = put.error;
            return report;
        }
    }
    // Sends the text as it was read rather than a new dump, so key order and spacing stay as in
    // the file. An empty clip list reaches this point without uploading a picture.
    const auto put = api.Put("ads/inventory", *text, "application/json");
    if (!put.ok) {
        report.error = put.error;
        // The answer's own reason is added when the body is an object with an "error" key. A
        // string is shown as it is, another type as its JSON text; a body that does not parse adds
        // nothing.
        if (const json answer = json::parse(put.body, nullptr, false); answer.is_object() && answer.contains("error"))
            report.error += ": " + TerminalText::Clean(answer["error"].is_string() ? answer["error"].get<std::string>()
                                                                                   : answer["error"].dump());
        return report;
    }
    report.ok = true;
    report.clips = inventory["clips"].size();
    return report;
}

}  // namespace studio
