#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/state/ModelEnums.h"

namespace game {

// One question: its content (filled by the content loaders) and the player's
// progress in it (changed in place by gameplay). Fields in save order.
struct QuestionProgress {
    std::string imageName;
    std::string nation;
    std::string position;
    std::int32_t categoryId = 0;
    bool isDone = false;
    std::int64_t timeNextLifeURL = 0;
    std::int64_t timeNextLifeLocal = 0;
    std::string answer;
    std::string keyboardLang;
    // New questions start with 5 hearts; refills go up to kMaxLives.
    std::int32_t lifeNum = 5;
    std::int32_t id = 0;
    std::int32_t topicId = 0;
    // The board: one UTF-16 code unit per tile, 0 for an empty tile. Absent until
    // the question is first opened.
    std::optional<std::vector<char16_t>> word;
    std::optional<std::vector<ColorLetterState>> wordColorState;
    // The keyboard in key order; fixed once drawn.
    std::optional<std::vector<char16_t>> letters;
    std::optional<std::vector<ColorLetterState>> lettersColorState;
    bool hasFullLogo = false;
    std::int32_t rows = 0;
    std::int32_t extraFrames = 0;
    std::int32_t frameShow = 0;

    static constexpr std::int32_t kMaxLives = 8;

    bool operator==(const QuestionProgress&) const = default;
};

}  // namespace game
