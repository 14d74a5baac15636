#pragma once

#include <cstdint>
#include <functional>

#include "game/state/GameData.h"
#include "game/state/LevelProgress.h"
#include "game/state/LevelsDataBase.h"
#include "game/state/QuestionProgress.h"

namespace game {

class CloudSettings;

// What a solved question changes in the model, without widgets: the star and the counters, the
// next question of the level, the level's end, the level that the stars open, and the present
// that every `prizeInterval`-th solve brings.
class QuestionCompletion {
public:
    // A uniform integer in [minInclusive, maxExclusive).
    using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

    struct Solve {
        // The level has no unsolved question left; the profile's `levelCompleted` names it.
        bool isLastLevel = false;
        // The question to open next (the main menu's `currentCelebIndex`); unchanged when none.
        int nextCelebIndex = -1;
        // The stars opened the next locked level (the main menu's `isNewLevelOpen`).
        bool newLevelOpened = false;
        // The first locked level before this solve, and how many stars it still needs; shown as
        // the to-unlock line while above 0. Null in the champions quiz or when none is locked.
        LevelProgress* levelToUnlock = nullptr;
        int starsToUnlock = 0;
        // Its pictures are worth fetching now (6 and 2 stars away).
        bool fetchLevelToUnlock = false;
        // The present: due on this solve, its coins, and the bar's place r out of P.
        bool presentDue = false;
        int presentCoins = 0;
        int presentPosition = 0;
        int presentInterval = 0;
        // Champions quiz: every question of today's quiz is solved.
        bool championsFinished = false;
    };

    // Solves `question` of `level` (the champions quiz's level when `champion`) in the current
    // database `dataBase`, with the analytics events of a solve. `currentCelebIndex` is where the
    // search for the next question starts. `random` draws the present's coins.
    static Solve FinishLevel(GameData& profile, LevelsDataBase& dataBase, LevelProgress& level,
                             QuestionProgress& question, int currentCelebIndex, bool champion,
                             const CloudSettings& settings, const RandomRange& random);

    // A present is due on the `solved`-th solve when the interval is not 0 and divides it.
    static bool PresentDue(int solved, int interval);
    // The present bar's place after `solved` solves: solved mod interval, or the whole interval.
    static int PresentPosition(int solved, int interval);
    // The first unsolved question at or after `start`, wrapping around the level; -1 when none.
    static int NextUnsolved(const LevelProgress& level, int start);
};

}  // namespace game
