/*
 * Answers lookups over the level model by linear search, taking the first match in list order. The
 * pointers returned lead into the caller's own vector, so they allow changes in place and go stale
 * when that vector grows or is replaced, as a profile load does.
 */
#include "game/state/LevelQueries.h"

#include <algorithm>

namespace game {

LevelsDataBase* FindDataBase(std::vector<LevelsDataBase>& dataBases, std::int32_t currentDataBase) {
    const auto found = std::find_if(dataBases.begin(), dataBases.end(),
                                    [&](const LevelsDataBase& d) { return d.dataBase == currentDataBase; });
    return found == dataBases.end() ? nullptr : &*found;
}

int CountSolvedQuestions(const LevelProgress& level) {
    return static_cast<int>(
        std::count_if(level.levels.begin(), level.levels.end(), [](const QuestionProgress& q) { return q.isDone; }));
}

LevelProgress* NextLevelToUnlock(LevelsDataBase& dataBase) {
    const auto found = std::find_if(dataBase.levelProgresses.begin(), dataBase.levelProgresses.end(), [](const LevelProgress& l) {
        return l.levelState == static_cast<std::int32_t>(LevelState::locked);
    });
    return found == dataBase.levelProgresses.end() ? nullptr : &*found;
}

std::string LevelTitle(const LevelProgress& level, const std::string& languageCode,
                       std::string_view localizedLevelTitle) {
    if (level.isVip && level.titleLang) {
        // A VIP level with neither title falls through to the numbered form below: "Level" and 7
        // give "Level 7".
        for (const std::string& code : {languageCode, std::string("en")}) {
            const auto found = level.titleLang->find(code);
            if (found != level.titleLang->end()) return found->second;
        }
    }
    return std::string(localizedLevelTitle) + " " + std::to_string(level.levelNum);
}

bool CheckIfFinishLevelByImageNameHasFullLogo(std::string_view imageName, const LevelProgress& level) {
    const auto found = std::find_if(level.levels.begin(), level.levels.end(),
                                    [&](const QuestionProgress& q) { return q.imageName == imageName; });
    // A picture that is not in the level and one without a full logo give the same false.
    return found != level.levels.end() && found->hasFullLogo;
}

}  // namespace game
