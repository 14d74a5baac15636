/*
 * Builds a filled profile that tests can write, read back and compare by value. FullQuestion fills
 * one question, and FullDataBase combines several into a level, a champion entry holding a copy of
 * that level, and a separate question list. The content is the same on each call, so a test can
 * build it again as the expected value. A new field needs a value here, or a comparison cannot
 * notice its loss.
 */
#pragma once

#include "game/state/LevelsDataBase.h"

namespace game::testing {

// A question with every field away from its default, in one of the game's scripts.
inline QuestionProgress FullQuestion(const char* answer, const char* keyboardLang, std::int32_t id) {
    QuestionProgress q;
    q.imageName = "img_" + std::to_string(id);
    q.nation = "Brazil";
    q.position = "Forward \"9\"";
    q.categoryId = static_cast<std::int32_t>(CategoryFootball::highlight);
    q.isDone = true;
    // Does not fit in 32 bits, so code that narrows the value changes it. The negative time below
    // does the same for a lost sign.
    q.timeNextLifeURL = 1700000000123;
    q.timeNextLifeLocal = -5;
    q.answer = answer;
    q.keyboardLang = keyboardLang;
    q.lifeNum = 8;
    q.id = id;
    q.topicId = 77;
    // Holds an empty tile as 0, letters outside ASCII and the two characters JSON must escape. The
    // five units match the five colours below.
    q.word = std::vector<char16_t>{u'\u05D0', 0, u'\u00C9', u'\\', u'"'};
    q.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white,
                                                     ColorLetterState::yellow, ColorLetterState::disable,
                                                     ColorLetterState::white};
    q.letters = std::vector<char16_t>{u'\u30A2', u'\u0416', u'Z'};
    q.lettersColorState =
        std::vector<ColorLetterState>{ColorLetterState::disable, ColorLetterState::green, ColorLetterState::white};
    q.hasFullLogo = true;
    q.rows = 4;
    q.extraFrames = 2;
    q.frameShow = 9;
    return q;
}

inline LevelsDataBase FullDataBase() {
    LevelProgress level;
    level.imageName = "cover";
    level.titleLang = std::map<std::string, std::string>{{"en", "Legends"}, {"he", "אגדות"}, {"ru", "Легенды"}};
    level.categoryId = 2;
    level.isSpecialLevel = true;
    level.isVip = true;
    level.levelNum = 12;
    level.order = -3;
    level.topicId = 5;
    level.doneCount = 1;
    level.starAmount = 40;
    level.coinAmount = 250;
    level.levelState = static_cast<std::int32_t>(LevelState::locked);
    // Spaces, a hyphen, Hebrew punctuation, accents and an apostrophe appear in the answers, so
    // more than plain letters is tried.
    level.levels = {FullQuestion("בן-גוריון ג׳ וגו״ל", "he", 1), FullQuestion("ЛЕВ ЯШИН", "ru", 2),
                    FullQuestion("ホンダ ケイスケ", "jp", 3), FullQuestion("THIERRY HENRÍ O'NEIL", "fr", 4)};
    level.id = 901;
    level.minVersion = "1.2.3";

    ChampionObject champion;
    champion.questionSolved = 2;
    // Copies the level as it stands, so its fields must be set before this line or the champion's
    // copy would lack them.
    champion.levelProgress = level;
    champion.needsToTakePrize = true;
    champion.isFromVideo = true;
    champion.needsToDelete = true;

    LevelsDataBase dataBase;
    // The default level puts null and empty values in the same list as the filled one.
    dataBase.levelProgresses = {level, LevelProgress{}};
    dataBase.dataBase = static_cast<std::int32_t>(DataBase::data_worldwide);
    dataBase.version = 17;
    // These counters all differ, so a value read into the wrong one shows in a comparison.
    dataBase.stars = 33;
    dataBase.questionSolved = 34;
    dataBase.allTimeStars = 35;
    dataBase.weekStars = 6;
    dataBase.monthStars = 7;
    dataBase.championObject = champion;
    dataBase.championQuestionSolvedDay = 3;
    dataBase.championObjectQuestionList = std::vector<QuestionProgress>{FullQuestion("PELÉ", "pt", 5)};
    return dataBase;
}

}  // namespace game::testing
