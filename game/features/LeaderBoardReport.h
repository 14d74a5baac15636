#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "game/features/LeaderBoardObject.h"
#include "game/state/GameData.h"
#include "protocol/LeaderboardProtocol.h"

namespace game {

class VantoroApi;

// How the game keeps its view of the server's current leaderboard periods: the stars it reports for each period,
// and the answer "wrong leaderboard id" that tells it a new week or month has begun (the new id is stored and that
// period's count starts again at 0).
class LeaderBoardReport {
public:
    enum class Outcome {
        accepted,   // the id sent was the current period's
        newPeriod,  // the server moved on: the new id is stored, the period's stars reset
        failed,     // an error, or an answer that cannot be used (logged)
    };
    // What was asked: a report resets the all-time count too (a copy of the stars), an id check does not.
    enum class Asked { report, idCheck };

    // Reads the answer to a report or id check of `type` sent with `sentId`.
    static Outcome ReadPeriodAnswer(GameData& profile, protocol::LeaderboardType type, Asked asked,
                                    const std::string& sentId, const nlohmann::json& node, bool isError);

    // The player's own row for a list of `type`: their name, country and the stars counted on this device.
    static LeaderBoardPlayerStats PlayerRow(GameData& profile, protocol::LeaderboardType type);

    // Reports the player's stars of one period with the stored id; `done` gets the outcome once.
    static void ReportStars(VantoroApi& api, protocol::LeaderboardType type, std::function<void(Outcome)> done);

    // Once per main scene start, for all time, week and month: reports the stars once the player has a name, else
    // only learns the current period ids. Errors are ignored; nothing without a client.
    static void UpdateLeaderBoard();
};

}  // namespace game
