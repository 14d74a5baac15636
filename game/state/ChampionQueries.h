#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/state/LevelsDataBase.h"
#include "game/state/QuestionProgress.h"

namespace game {

// The champions quiz's rules over a database record, without widgets.

// Where the quiz stands for a database: what the level map's entry and the champions screen show.
enum class ChampionState {
    locked,    // fewer stars than the database has questions
    open,      // unlocked, no run today
    playing,   // a run with questions still to solve
    finished,  // today's run is solved; an extra run may be bought or watched for
};

// Questions in all levels of the database: the stars that unlock the quiz.
std::int32_t GetStarsAmountToFinish(const LevelsDataBase& dataBase);

ChampionState GetChampionState(const LevelsDataBase& dataBase);

// A uniform index in [lo, hi).
using ChampionRandom = std::function<int(int lo, int hi)>;

// Draws up to `levelsAmount` questions out of the pool of questions not yet drawn (made from every
// question of the non-VIP levels, in order, when absent or when it holds no more than asked for)
// and returns fresh copies of their content with 8 hearts and no progress. What is not drawn
// stays in the pool, so later runs see other questions until it runs out.
std::vector<QuestionProgress> GetListOfLevels(LevelsDataBase& dataBase, int levelsAmount, const ChampionRandom& random);

// Makes `questions` the database's run, replacing any earlier one.
ChampionObject& StartChampionRun(LevelsDataBase& dataBase, std::vector<QuestionProgress> questions, bool isFromVideo);

// Deletes the run the day change marked for deletion; true when it did.
bool CheckDeleteChampion(LevelsDataBase& dataBase);

}  // namespace game
