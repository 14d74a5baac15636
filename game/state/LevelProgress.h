#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/state/ModelEnums.h"
#include "game/state/QuestionProgress.h"

namespace game {

// One level: a group of questions with its cover, unlock price and state.
// Fields in save order.
struct LevelProgress {
    std::string imageName;
    // Per-language title of a VIP level, by language code; absent for other levels.
    std::optional<std::map<std::string, std::string>> titleLang;
    std::int32_t categoryId = 0;
    bool isSpecialLevel = false;
    bool isVip = false;
    std::int32_t levelNum = 0;
    std::int32_t order = 0;
    std::int32_t topicId = 0;
    std::int32_t doneCount = 0;
    std::int32_t starAmount = 0;
    std::int32_t coinAmount = 0;
    std::int32_t levelState = static_cast<std::int32_t>(LevelState::progress);
    std::vector<QuestionProgress> levels;
    std::int32_t id = 0;
    std::string minVersion;

    bool operator==(const LevelProgress&) const = default;
};

}  // namespace game
