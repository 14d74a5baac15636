#include "game/features/LeaderboardStars.h"

#include "game/state/ModelEnums.h"

namespace game::Utilities {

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

}  // namespace game::Utilities
