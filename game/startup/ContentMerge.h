#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/state/LevelProgress.h"
#include "game/state/LevelsDataBase.h"
#include "game/state/QuestionProgress.h"

namespace game {

// What the content rules need from the rest of the game: the running app version (levels above
// it are held back) and the word engine's answer cleaning (a solved question whose answer changed
// shows the new answer, cleaned, all green).
struct ContentRules {
    using WordFromAnswer = std::function<std::vector<char16_t>(std::string_view answer)>;

    std::string runningVersion;
    WordFromAnswer wordFromAnswer;

    // The running build's version with the cleaning the game registered (the plain UTF-16 form of
    // the answer until then: tests and tools).
    static ContentRules ForBuild();
    // The game registers the word engine's cleaning at start.
    static void UseWordFromAnswer(WordFromAnswer wordFromAnswer);
};

// Brings a content database's document ({"levels": [...], "questions_list": [...]}) into a level
// database: the first fill of a fresh database and the update merge into saved progress. Pure:
// no I/O, no singletons. Elements that lack a required field or carry a wrong type are skipped
// and logged with their place; the rest of the document still applies.
class ContentMerge {
public:
    // The star factor: each level needs a larger share of the questions before it.
    static constexpr float kFirstStarFactor = 0.58f;
    static constexpr float kStarFactorStep = 0.02f;
    static constexpr float kLastStarFactor = 0.8f;
    static constexpr std::int32_t kCoinsPerLevel = 50;
    static constexpr const char* kDefaultMinVersion = "1.0.0";
    static constexpr const char* kDefaultKeyboard = "en";

    // Fills `data.levelProgresses` from scratch and sets `data.version` to `version`. False
    // (logged, `data` unchanged) when the document is not a map with the two arrays.
    static bool FirstFill(LevelsDataBase& data, const nlohmann::json& document, std::int32_t version,
                          const ContentRules& rules);
    // Merges into saved progress: progress kept, new levels and questions added, content fields
    // refreshed; nothing is deleted. False (logged, `data` unchanged) as for FirstFill.
    static bool UpdateMerge(LevelsDataBase& data, const nlohmann::json& document, std::int32_t version,
                            const ContentRules& rules);

    // Star thresholds and unlock prices in list order; VIP levels are passed over.
    static void SetStarThresholds(std::vector<LevelProgress>& levels);

    // One element of `levels` / `questions_list`; nothing (logged with `where`) when a required
    // field is missing or a field has the wrong type.
    static std::optional<LevelProgress> ReadLevel(const nlohmann::json& element, std::string_view where);
    struct QuestionElement {
        std::int32_t levelNum = 0;
        QuestionProgress question;
    };
    static std::optional<QuestionElement> ReadQuestion(const nlohmann::json& element, std::string_view where);

private:
    static bool HasArrays(const nlohmann::json& document);
    static bool IsShown(const LevelProgress& level, const ContentRules& rules);
    static LevelProgress* FindLevel(std::vector<LevelProgress>& levels, std::int32_t levelNum, std::int32_t topicId);
    static void RemoveEmptyLevels(std::vector<LevelProgress>& levels);
    static void SortByOrder(std::vector<LevelProgress>& levels);
    static void RefreshQuestion(QuestionProgress& saved, const QuestionProgress& fresh, const ContentRules& rules);
};

}  // namespace game
