/*
 * Tells the server how many stars the player has for the leaderboard periods and keeps the stored
 * period ids in step with its answers. UpdateLeaderBoard goes through the types and sends either a
 * star report or a bare id check. Both kinds of answer come back later to ReadPeriodAnswer, which
 * changes the profile only when the server rejects the id and supplies a different one.
 */
#include "game/features/LeaderBoardReport.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/features/LeaderboardStars.h"
#include "game/features/VantoroApi.h"

namespace game {
namespace {

using nlohmann::json;
using protocol::LeaderboardType;

std::string TypeName(LeaderboardType type) { return std::to_string(static_cast<int>(type)); }

}  // namespace

LeaderBoardReport::Outcome LeaderBoardReport::ReadPeriodAnswer(GameData& profile, LeaderboardType type, Asked asked,
                                                               const std::string& sentId, const json& node,
                                                               bool isError) {
    if (isError) return Outcome::failed;
    const auto data = node.find(protocol::kData);
    if (data == node.end() || !data->is_object()) {
        engine::Log::Warning("leaderboard period " + TypeName(type) + ": the answer has no \"data\" object");
        return Outcome::failed;
    }
    const auto message = data->find(protocol::kMessage);
    // An answer with no message, or with a message other than the wrong-id one, means the id sent
    // still holds, so the profile stays untouched.
    if (message == data->end() || *message != protocol::kWrongLeaderboardId) return Outcome::accepted;
    const auto newId = data->find(protocol::kLeaderboardId);
    // The same id again would have the screen report for ever.
    if (newId == data->end() || !newId->is_string() || newId->get_ref<const std::string&>().empty() ||
        *newId == sentId) {
        engine::Log::Warning("leaderboard period " + TypeName(type) + ": a wrong-id answer without a new id");
        return Outcome::failed;
    }
    Utilities::StoredLeaderboardId(profile, type) = newId->get<std::string>();
    // An id check sends no stars and so skips GetLeaderBoardMostStars, which refreshes
    // `allTimeStars`; spreading that count here could copy a stale number into the other
    // databases.
    if (asked == Asked::report || type != LeaderboardType::AllTime) Utilities::ResetStarsInAlldataBases(profile, type);
    return Outcome::newPeriod;
}

// For all time this also refreshes `allTimeStars` in the databases, through
// GetLeaderBoardMostStars, hence the non-const profile.
LeaderBoardPlayerStats LeaderBoardReport::PlayerRow(GameData& profile, LeaderboardType type) {
    return {.stars = Utilities::GetLeaderBoardMostStars(profile, type),
            .userName = profile.userName,
            .countryCode = profile.countryCode,
            .isVIP = true,
            .isUser = true};
}

void LeaderBoardReport::ReportStars(VantoroApi& api, LeaderboardType type, std::function<void(Outcome)> done) {
    GameData& profile = GameData::Instance();
    // Copied, since the stored id may change before the answer arrives, and the answer must be
    // judged against the id that was sent.
    const std::string sentId = Utilities::StoredLeaderboardId(profile, type);
    const int stars = Utilities::GetLeaderBoardMostStars(profile, type);
    api.UpdateLeaderboardSystem(static_cast<int>(type), sentId, stars,
                                [type, sentId, done = std::move(done)](const json& node, bool isError) {
                                    const Outcome outcome = ReadPeriodAnswer(GameData::Instance(), type, Asked::report,
                                                                             sentId, node, isError);
                                    // `done` may be empty, as it is for the reports from
                                    // UpdateLeaderBoard.
                                    if (done) done(outcome);
                                });
}

void LeaderBoardReport::UpdateLeaderBoard() {
    VantoroApi* api = VantoroApi::Get();
    if (!api) {
        engine::Log::Warning("no leaderboard client: the stars are not reported");
        return;
    }
    GameData& profile = GameData::Instance();
    for (LeaderboardType type : protocol::kLeaderboardTypes) {
        if (profile.userName == "default") {
            const std::string sentId = Utilities::StoredLeaderboardId(profile, type);
            api->GetCurrentLeaderboardId(static_cast<int>(type), sentId, [type, sentId](const json& node, bool isError) {
                ReadPeriodAnswer(GameData::Instance(), type, Asked::idCheck, sentId, node, isError);
            });
        } else {
            ReportStars(*api, type, {});
        }
    }
}

}  // namespace game
