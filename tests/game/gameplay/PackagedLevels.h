/*
 * Builds a level database for tests from the packaged db.json. It walks the levels in file order,
 * collects the questions that belong to each, and derives star cost, coin reward and open state
 * from the level's place in the result. A missing or malformed file fails the running test and
 * yields a database without levels, so callers that index into it should check the size first.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/state/LevelsDataBase.h"

namespace game::testing {

// The worldwide database of the packaged content, as a first start would hold it: levels in
// their order with their questions, the first level open, and each later level asking
// `starStep` stars more than the one before it.
inline LevelsDataBase PackagedDataBase(int starStep = 10) {
    std::ifstream file(std::string(BREVANTA_TEST_CONTENT_DIR) + "/db.json");
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off: bad text gives a discarded value instead. A missing
    // file leaves the text empty and ends the same way.
    const auto db = nlohmann::json::parse(text.str(), nullptr, false);
    LevelsDataBase dataBase;
    dataBase.dataBase = 1;
    if (db.is_discarded()) {
        ADD_FAILURE() << "no packaged db.json under " << BREVANTA_TEST_CONTENT_DIR;
        return dataBase;
    }
    const auto& document = db["General"]["data_worldwide"];
    for (const auto& levelJson : document["levels"]) {
        LevelProgress level;
        level.id = levelJson.value("id", 0);
        level.levelNum = levelJson.value("levelNum", 0);
        level.topicId = levelJson.value("topicId", 0);
        level.order = levelJson.value("order", 0);
        level.categoryId = levelJson.value("categoryId", 0);
        level.imageName = levelJson.value("image", "");
        for (const auto& q : document["questions_list"]) {
            // Both numbers must match. The default of -1 differs from the levels' default of 0, so
            // a question lacking a field does not slip into a level that lacks it too.
            if (q.value("levelNum", -1) != level.levelNum || q.value("topicId", -1) != level.topicId) continue;
            QuestionProgress question;
            question.id = q.value("id", 0);
            question.answer = q.value("answerTxt", "");
            question.imageName = q.value("image", "");
            question.keyboardLang = q.value("keyboard", "en");
            question.categoryId = q.value("categoryId", 0);
            question.nation = q.value("nation", "");
            question.position = q.value("position", "");
            question.rows = q.value("rows", 0);
            question.extraFrames = q.value("extraFrames", 0);
            question.frameShow = q.value("frame", 0);
            question.topicId = level.topicId;
            level.levels.push_back(question);
        }
        if (level.levels.empty()) continue;
        // Counts only the levels kept so far, so a skipped empty level leaves no gap in the costs.
        // The third level kept has index 2 and gets 20 stars and 200 coins with the default step.
        const int index = static_cast<int>(dataBase.levelProgresses.size());
        level.starAmount = index * starStep;
        level.coinAmount = 100 + index * 50;
        level.levelState = static_cast<std::int32_t>(index == 0 ? LevelState::progress : LevelState::locked);
        dataBase.levelProgresses.push_back(level);
    }
    return dataBase;
}

}  // namespace game::testing
