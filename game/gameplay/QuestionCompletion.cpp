/*
 * Applies one solved question to the saved model and reports the results in a Solve for the caller
 * to show. FinishLevel raises the counters first and reads them afterwards: the search for the
 * next question, the price of the next level, the present and the star milestone all rest on the
 * new totals. The champions quiz and ordinary levels part in the middle and meet again for the
 * present and the milestone. The remaining methods are pure arithmetic and lookups without state.
 */
#include "game/gameplay/QuestionCompletion.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/services/EventsManager.h"
#include "game/startup/CloudSettings.h"
#include "game/state/LevelQueries.h"

namespace game {

// The zero test comes first, so the remainder is not taken with a zero divisor.
bool QuestionCompletion::PresentDue(int solved, int interval) { return interval != 0 && solved % interval == 0; }

int QuestionCompletion::PresentPosition(int solved, int interval) {
    // The sign of the interval is dropped here. With 5, 7 solves give place 2 and 10 solves give
    // place 5, a full bar instead of an empty one.
    const int p = std::abs(interval);
    if (p == 0) return 0;
    const int r = solved % p;
    return r == 0 ? p : r;
}

int QuestionCompletion::NextUnsolved(const LevelProgress& level, int start) {
    const int count = static_cast<int>(level.levels.size());
    // An empty level must leave here: the clamp below would get an upper bound of -1 and the
    // remainder a divisor of 0.
    if (count == 0) return -1;
    start = std::clamp(start, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        // In a level of 5 questions a start of 3 visits 3, 4, 0, 1, 2.
        const int index = (start + step) % count;
        if (!level.levels[static_cast<std::size_t>(index)].isDone) return index;
    }
    return -1;
}

QuestionCompletion::Solve QuestionCompletion::FinishLevel(GameData& profile, LevelsDataBase& dataBase,
                                                          LevelProgress& level, QuestionProgress& question,
                                                          int currentCelebIndex, bool champion,
                                                          const CloudSettings& settings, const RandomRange& random) {
    Solve solve;
    solve.nextCelebIndex = currentCelebIndex;
    // The guard comes before any counter moves, so a repeated call changes nothing and returns the
    // current index with no present.
    if (question.isDone) {
        engine::Log::Warning("question " + std::to_string(question.id) + " solved twice; counted once");
        return solve;
    }
    // Marked before the searches below, which would otherwise find this same question as unsolved.
    question.isDone = true;
    ++level.doneCount;
    ++dataBase.questionSolved;
    ++dataBase.stars;
    dataBase.allTimeStars = dataBase.stars;
    ++dataBase.weekStars;
    ++dataBase.monthStars;

    if (champion) {
        ++dataBase.championQuestionSolvedDay;
        EventsManager::LogEventQuestionFinishChampion(dataBase.championQuestionSolvedDay, question.answer);
        if (dataBase.championObject) {
            ChampionObject& quiz = *dataBase.championObject;
            ++quiz.questionSolved;
            // Only the sign matters here, so the search starts at 0 and `nextCelebIndex` keeps its
            // old value.
            solve.championsFinished = NextUnsolved(quiz.levelProgress, 0) < 0;
            if (solve.championsFinished) quiz.needsToTakePrize = true;
        }
    } else {
        const int next = NextUnsolved(level, currentCelebIndex);
        if (next >= 0) {
            solve.nextCelebIndex = next;
        } else {
            solve.isLastLevel = true;
            profile.levelCompleted = level.levelNum;
            level.levelState = static_cast<std::int32_t>(LevelState::done);
        }
        if (!profile.isFinishTutorial) profile.isFinishTutorial = true;
        EventsManager::LogEventQuestionFinish(dataBase.questionSolved, question.answer);
        if (LevelProgress* locked = NextLevelToUnlock(dataBase)) {
            if (dataBase.stars >= locked->starAmount) {
                locked->levelState = static_cast<std::int32_t>(LevelState::progress);
                solve.newLevelOpened = true;
            }
            // A level the stars have just opened (even past its price) needs no line.
            if (!solve.newLevelOpened) {
                solve.levelToUnlock = locked;
                solve.starsToUnlock = locked->starAmount - dataBase.stars;
            }
            // Zero or negative once the stars have reached the price, so a level opened on this
            // solve asks for no fetch. With a price of 50, the fetch is asked for at 44 and at 48
            // stars.
            const int away = locked->starAmount - dataBase.stars;
            solve.fetchLevelToUnlock = away == 6 || away == 2;
        }
    }

    solve.presentInterval = settings.prizeInterval;
    solve.presentPosition = PresentPosition(dataBase.questionSolved, settings.prizeInterval);
    solve.presentDue = PresentDue(dataBase.questionSolved, settings.prizeInterval);
    if (solve.presentDue) {
        const auto low = settings.prizeAmount.find("min");
        const auto high = settings.prizeAmount.find("max");
        const int lo = low != settings.prizeAmount.end() ? low->second : 8;
        // The upper bound is lifted to at least `lo`, so the range is not empty: a "min" of 15
        // without a "max" gives exactly 15 coins.
        const int hi = high != settings.prizeAmount.end() ? std::max(high->second, lo) : std::max(11, lo);
        // The upper end of `random` is exclusive, hence the added 1; without cloud values the draw
        // is 8 to 11.
        solve.presentCoins = random(lo, hi + 1);
    }
    if (const auto milestone = EventsManager::StarMilestoneEvent(dataBase.stars))
        EventsManager::LogEventWithLanguageParameter(*milestone);
    return solve;
}

}  // namespace game
