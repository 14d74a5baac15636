/*
 * Keeps the star counters that exist in one list and updates them together. A counter joins the
 * list when built and leaves it when destroyed; refreshing shows the balance again, while a
 * landing star adds to the number shown.
 */
#include "game/kit/StarController.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"
#include "game/kit/Counter.h"
#include "game/kit/Icon.h"
#include "game/state/GameData.h"
#include "game/state/LevelQueries.h"

namespace game {
namespace {

// Holds plain pointers in creation order; the counters themselves keep it correct.
std::vector<StarController*>& Live() {
    static std::vector<StarController*> live;
    return live;
}

}  // namespace

StarController* StarController::Instance = nullptr;

StarController::StarController(engine::Text& starText, GameData& gameData) : BalanceCounter(starText), profile(gameData) {
    Instance = this;
    Live().push_back(this);
}

StarController::~StarController() {
    std::erase(Live(), this);
    // With A, B and C created in that order, destroying C makes B the Instance, while destroying B
    // leaves C in place.
    if (Instance == this) Instance = Live().empty() ? nullptr : Live().back();
}

std::int64_t StarController::Balance() const {
    const LevelsDataBase* dataBase = FindDataBase(profile.levelsDataBase, profile.currentDataBase);
    return dataBase != nullptr ? dataBase->stars : 0;
}

void StarController::RefreshAllShown() {
    for (StarController* counter : Live())
        if (counter->IsLive()) counter->UpdateStars();
}

// A counter that is not live is passed over and misses the addition.
void StarController::AddToAllShown(std::int64_t num) {
    for (StarController* counter : Live())
        if (counter->IsLive()) counter->UpdateTextStarAnim(num);
}

StarController& BuildStarCounter(engine::Node& parent, std::string name, GameData& profile, float width) {
    const CounterParts parts = BuildCounter(parent, std::move(name), Icons::star, width);
    return parts.node.AddComponent<StarController>(parts.amount, profile);
}

}  // namespace game
