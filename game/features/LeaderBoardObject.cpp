/*
 * Reads a leaderboard answer into a fresh object and replaces the current one only after the last
 * row has been accepted, so a failed read leaves the old board as it was. The field helpers return
 * nothing for a missing key and for a wrong type alike, which lets ReadAnswer judge a row in one
 * condition. Rows keep the order of the answer.
 */
#include "game/features/LeaderBoardObject.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "protocol/LeaderboardProtocol.h"

namespace game {
namespace {

using nlohmann::json;

// The result points into `object`, so it is valid only while that value lives unchanged. Anything
// but an object gives null, which lets callers pass unchecked values.
const json* Field(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const std::string* TextField(const json& object, std::string_view key) {
    const json* field = Field(object, key);
    return field && field->is_string() ? &field->get_ref<const std::string&>() : nullptr;
}

std::optional<std::int64_t> IntegerField(const json& object, std::string_view key) {
    const json* field = Field(object, key);
    if (!field || !field->is_number_integer()) return std::nullopt;
    return field->get<std::int64_t>();
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// "True" and "true" as the flag is written, or a JSON true.
bool ReadBool(const json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (!value->is_string()) return false;
    std::string text = value->get<std::string>();
    // The unsigned char parameter matters, because tolower is undefined for negative char values,
    // which bytes beyond ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

}  // namespace

bool LeaderBoardObject::ReadAnswer(const json& element, std::string_view playerId, std::string_view goldNames,
                                   LeaderBoardPlayerStats own) {
    const json* data = Field(element, protocol::kData);
    const json* rows = data ? Field(*data, protocol::kResult) : nullptr;
    const auto place = data ? IntegerField(*data, protocol::kUserResult) : std::nullopt;
    if (!rows || !rows->is_array() || !place) {
        engine::Log::Warning("a leaderboard answer without \"result\" rows and a \"userResult\" integer");
        return false;
    }
    LeaderBoardObject read;
    read.userPlace = ToInt32(*place);
    for (const json& row : *rows) {
        const std::string* userId = TextField(row, protocol::kUserId);
        const auto amount = IntegerField(row, protocol::kAmount);
        const std::string* country = TextField(row, protocol::kCountry);
        const std::string* metadataText = TextField(row, protocol::kMetadata);
        // One incomplete row rejects the whole answer; skipping it would shift the rows after it.
        if (!userId || !amount || !country || !metadataText) {
            engine::Log::Warning("a leaderboard row without \"userId\", \"amount\", \"country\" and \"metadata\"");
            return false;
        }
        LeaderBoardPlayerStats stats{.stars = ToInt32(*amount), .countryCode = *country};
        stats.isUser = *userId == playerId;
        // The row is not added yet, so the current size is the index it will get. If the id occurs
        // twice, the later row wins.
        if (stats.isUser) read.userIndex = static_cast<std::int32_t>(read.LeaderBoard.size());
        // The metadata is JSON text inside a string. With exceptions turned off, broken text gives
        // a discarded value, which has no fields, so the row gets the name "user" and its VIP flag
        // is not read.
        const json metadata = json::parse(*metadataText, nullptr, false);
        const std::string* name = TextField(metadata, protocol::kMetaUserName);
        if (!name) {
            stats.userName = "user";
        } else {
            stats.userName = *name;
            // `goldNames` is used as a set of characters matched against the first one of the id:
            // with "ab", the id "b7" is gold and "7b" is not.
            const bool goldById = !userId->empty() && goldNames.find(userId->front()) != std::string_view::npos;
            // The id rule applies only to other players strictly above the threshold; a row
            // exactly on it, and the player's own row, use the flag from the metadata.
            stats.isVIP = !stats.isUser && stats.stars > kGoldNamesAbove ? goldById
                                                                         : ReadBool(Field(metadata, protocol::kMetaIsVip));
        }
        read.LeaderBoard.push_back(std::move(stats));
    }
    read.playerStats = std::move(own);
    // When no row belongs to the player, spacer rows are added after the real ones, so the indexes
    // of real rows do not change.
    if (read.userIndex == -1) read.LeaderBoard.insert(read.LeaderBoard.end(), kSpacerRows, {.isHelpCell = true});
    *this = std::move(read);
    return true;
}

}  // namespace game
