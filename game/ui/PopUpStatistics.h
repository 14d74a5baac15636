#pragma once

#include <cstdint>
#include <string>

#include "game/kit/PopUp.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class GameData;
struct LevelsDataBase;

// The player's figures over the current database: questions in all, solved and not, the progress
// in per cent, hints used, failed attempts and levels completed.
class PopUpStatistics : public PopUp {
public:
    struct Figures {
        std::int64_t totalQuestions = 0;
        std::int64_t solved = 0;
        std::int64_t unsolved = 0;
        // Solved of all in per cent, one decimal ("37.5"); "0.0" without questions.
        std::string gameProgress = "0.0";
        std::int32_t hintsUsed = 0;
        std::int32_t fails = 0;
        std::int32_t levelsCompleted = 0;
    };
    // Over `dataBase` (none: no questions) and the profile's counters.
    static Figures Compute(const LevelsDataBase* dataBase, const GameData& profile);

    static PopUp& Build(engine::Node& node);

    engine::Text* totalQuestionsAmount = nullptr;
    engine::Text* solveAmount = nullptr;
    engine::Text* UnSolveAmount = nullptr;
    engine::Text* gameProgressAmount = nullptr;
    engine::Text* totalHintUsedAmount = nullptr;
    engine::Text* totalFailsAmount = nullptr;
    engine::Text* levelsCompletedAmount = nullptr;

protected:
    void OnFirstShown() override;
};

}  // namespace game
