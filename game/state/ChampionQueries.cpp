/*
 * Runs the champions quiz on a database record: derives its state from the stars and the stored
 * run, draws questions from a pool kept in the record, and installs or removes the run. A draw
 * shrinks the pool but starts nothing; the drawn copies become a run once they are handed to
 * StartChampionRun.
 */
#include "game/state/ChampionQueries.h"

#include <utility>

namespace game {
namespace {

std::vector<QuestionProgress> FullPool(const LevelsDataBase& dataBase) {
    std::vector<QuestionProgress> pool;
    for (const LevelProgress& level : dataBase.levelProgresses) {
        if (level.isVip) continue;
        pool.insert(pool.end(), level.levels.begin(), level.levels.end());
    }
    return pool;
}

// A run's question: the content of `source` and nothing of the player's progress in it.
QuestionProgress RunQuestion(const QuestionProgress& source) {
    QuestionProgress question;
    question.imageName = source.imageName;
    question.answer = source.answer;
    question.keyboardLang = source.keyboardLang;
    question.categoryId = source.categoryId;
    question.hasFullLogo = source.hasFullLogo;
    question.nation = source.nation;
    question.position = source.position;
    question.lifeNum = QuestionProgress::kMaxLives;
    return question;
}

}  // namespace

std::int32_t GetStarsAmountToFinish(const LevelsDataBase& dataBase) {
    std::int32_t total = 0;
    for (const LevelProgress& level : dataBase.levelProgresses) total += static_cast<std::int32_t>(level.levels.size());
    return total;
}

ChampionState GetChampionState(const LevelsDataBase& dataBase) {
    // Checked before the run, so a stored run also shows as locked while the stars fall short of
    // the question count.
    if (dataBase.stars < GetStarsAmountToFinish(dataBase)) return ChampionState::locked;
    if (!dataBase.championObject) return ChampionState::open;
    const ChampionObject& run = *dataBase.championObject;
    // A run without questions counts as finished, since 0 is not below 0.
    return run.questionSolved < static_cast<std::int32_t>(run.levelProgress.levels.size()) ? ChampionState::playing
                                                                                           : ChampionState::finished;
}

std::vector<QuestionProgress> GetListOfLevels(LevelsDataBase& dataBase, int levelsAmount, const ChampionRandom& random) {
    auto& pool = dataBase.championObjectQuestionList;
    // A pool of exactly the size asked for is rebuilt too: with 10 left and 10 asked, those 10
    // give way to the full list, and questions from earlier runs can come up again.
    if (!pool || levelsAmount >= static_cast<int>(pool->size())) pool = FullPool(dataBase);
    std::vector<QuestionProgress> drawn;
    // Stops early when the pool is empty, so the result may be shorter than asked.
    while (static_cast<int>(drawn.size()) < levelsAmount && !pool->empty()) {
        const int index = random(0, static_cast<int>(pool->size()));
        const auto at = pool->begin() + index;
        drawn.push_back(RunQuestion(*at));
        pool->erase(at);
    }
    return drawn;
}

ChampionObject& StartChampionRun(LevelsDataBase& dataBase, std::vector<QuestionProgress> questions, bool isFromVideo) {
    ChampionObject run;
    run.levelProgress.levels = std::move(questions);
    run.isFromVideo = isFromVideo;
    return dataBase.championObject.emplace(std::move(run));
}

bool CheckDeleteChampion(LevelsDataBase& dataBase) {
    if (!dataBase.championObject || !dataBase.championObject->needsToDelete) return false;
    dataBase.championObject.reset();
    return true;
}

}  // namespace game
