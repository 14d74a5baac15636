/*
 * Finds the best star count for a leaderboard period, starts a period's counts again and gives
 * access to its stored id. The counts are read and changed in place in the profile's databases. An
 * all-time reset spreads `allTimeStars`, so GetLeaderBoardMostStars has to run for all time
 * beforehand to bring that copy up to date.
 */
#include "game/features/LeaderboardStars.h"

#include <algorithm>

#include "game/startup/VersionUtilities.h"
#include "game/state/ModelEnums.h"

namespace game::Utilities {

using protocol::LeaderboardType;

const LevelsDataBase* GetDataBaseWithMostStars(const GameData& profile) {
    const LevelsDataBase* most = nullptr;
    for (const LevelsDataBase& dataBase : profile.levelsDataBase) {
        if (!most || dataBase.stars > most->stars) most = &dataBase;
    }
    return most;
}

std::string DataBaseEnumName(const LevelsDataBase& dataBase) {
    const std::string_view name = DataBaseName(static_cast<DataBase>(dataBase.dataBase));
    return name.empty() ? std::to_string(dataBase.dataBase) : std::string(name);
}

std::int32_t GetLeaderBoardMostStars(GameData& profile, LeaderboardType type) {
    std::int32_t most = 0;
    bool any = false;
    for (LevelsDataBase& dataBase : profile.levelsDataBase) {
        std::int32_t stars = dataBase.stars;
        if (type == LeaderboardType::Week) stars = dataBase.weekStars;
        if (type == LeaderboardType::Month) stars = dataBase.monthStars;
        if (type == LeaderboardType::AllTime) dataBase.allTimeStars = dataBase.stars;
        // The first count is taken as it is, so the 0 that `most` starts with does not compete: -3
        // and -1 give -1, not 0.
        most = any ? std::max(most, stars) : stars;
        any = true;
    }
    return most;
}

void ResetStarsInAlldataBases(GameData& profile, LeaderboardType type) {
    if (type == LeaderboardType::AllTime) {
        const LevelsDataBase* current = GetCurrentDataBase(profile);
        if (!current) return;
        const std::int32_t allTime = current->allTimeStars;
        // With 120 in the current database all of them end at 120, whatever they held; `stars`
        // itself is not touched.
        for (LevelsDataBase& dataBase : profile.levelsDataBase) dataBase.allTimeStars = allTime;
        return;
    }
    for (LevelsDataBase& dataBase : profile.levelsDataBase) {
        if (type == LeaderboardType::Week) dataBase.weekStars = 0;
        if (type == LeaderboardType::Month) dataBase.monthStars = 0;
    }
}

// Returns a reference into the profile, so assigning to the result stores a new id.
std::string& StoredLeaderboardId(GameData& profile, LeaderboardType type) {
    switch (type) {
    case LeaderboardType::Week: return profile.weekId;
    case LeaderboardType::Month: return profile.monthId;
    case LeaderboardType::AllTime: break;
    }
    return profile.allTimeId;
}

}  // namespace game::Utilities
