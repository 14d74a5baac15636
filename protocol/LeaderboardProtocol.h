#pragma once

// The wire format of the studio server's batched leaderboard endpoint, shared by
// the server and the game's client so both spell every key the same way.
// Header only, no dependencies: the client includes it without the server.

#include <cstdint>
#include <optional>
#include <string_view>

namespace protocol {

// Keys of the batch body.
inline constexpr std::string_view kPackageName = "packageName";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kPlayerId = "playerId";
inline constexpr std::string_view kUserType = "userType";
inline constexpr std::string_view kCountryCode = "countryCode";
inline constexpr std::string_view kRequests = "requests";
inline constexpr std::string_view kUserTypeRegular = "regular";

// Keys of one request.
inline constexpr std::string_view kRequestType = "requestType";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kUserId = "userId";
inline constexpr std::string_view kAmount = "amount";
inline constexpr std::string_view kSecondaryAmount = "seconderyAmount";  // sic: the client sends this
inline constexpr std::string_view kCountry = "country";
inline constexpr std::string_view kMetadata = "metadata";
inline constexpr std::string_view kLeaderboardId = "leaderboardId";
inline constexpr std::string_view kId = "id";

// Keys of one answer element.
inline constexpr std::string_view kErrorId = "errorId";
inline constexpr std::string_view kData = "data";
inline constexpr std::string_view kMessage = "message";
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kUserResult = "userResult";

inline constexpr std::string_view kWrongLeaderboardId = "wrong leaderboard id";

// Request types.
inline constexpr std::string_view kUpdateLeaderboard = "updateLeaderboardQuiz";
inline constexpr std::string_view kGetLeaderboard = "getLeaderboardQuiz";
inline constexpr std::string_view kGetLocalLeaderboard = "getLocalLeaderboardQuiz";
inline constexpr std::string_view kGetLeaderboardId = "getLeaderboardIdService";

// Metadata keys the game reads back from a row.
inline constexpr std::string_view kMetaUserName = "user_name";
inline constexpr std::string_view kMetaIsVip = "is_vip";

// Leaderboard period types, sent as decimal text in "type".
enum class LeaderboardType : std::int32_t { AllTime = 16, Week = 17, Month = 18 };

inline constexpr LeaderboardType kLeaderboardTypes[] = {LeaderboardType::AllTime,
                                                       LeaderboardType::Week,
                                                       LeaderboardType::Month};

inline std::optional<LeaderboardType> LeaderboardTypeFromNumber(std::int64_t value) {
    for (LeaderboardType type : kLeaderboardTypes) {
        if (static_cast<std::int64_t>(type) == value) return type;
    }
    return std::nullopt;
}

// Path of the time endpoint under the server's base address.
inline constexpr std::string_view kTimePath = "get_time";

}  // namespace protocol
