#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Component;
class Node;
class OpacityGroup;
class Random;
}  // namespace engine

namespace game {

// The small timing helpers every screen uses, the counters' number format, and the coin and star
// flights to the counters.
class Utilities {
public:
    // Calls `action` once after `secToWait` seconds of game time. The wait belongs to `owner`:
    // it stops when the owner is hidden or destroyed.
    static engine::RoutineId WaitFunction(engine::Component& owner, double secToWait, std::function<void()> action);
    static engine::RoutineId WaitFunction(engine::Node& owner, double secToWait, std::function<void()> action);
    // Calls `action` once at the end of the current frame, unless the owner stopped meanwhile.
    static engine::RoutineId WaitFrameFunction(engine::Component& owner, std::function<void()> action);
    static engine::RoutineId WaitFrameFunction(engine::Node& owner, std::function<void()> action);

    // Routines that lower or raise a group's opacity over the last `fadeTime` seconds of
    // `totalTime`; start them on the object that owns the fade. FadeOut hides the group's node at
    // the end when `hideAtEnd`.
    static engine::Routine FadeOut(engine::OpacityGroup& canvasGroup, float fadeTime, float totalTime, bool hideAtEnd,
                                   float targetAlpha);
    static engine::Routine FadeIn(engine::OpacityGroup& canvasGroup, float fadeTime, float totalTime,
                                  float targetAlpha);

    // Locks a button against a second tap for one second. The unlock waits on the run, not on the
    // button's screen, so a button whose popup closed and opened again meanwhile still comes back;
    // a button destroyed meanwhile is left alone.
    static void DisableButtonAfterClick(engine::Button& button);
    static constexpr double kButtonLockSeconds = 1;

    // The counters' short number format: 9,999 · 12.35K · 123.5K · 2.5M · 1.235B · 1,500B.
    static std::string ConvertToShortFormatNum(std::int64_t number);

    // The worth of each coin flown for a reward of `total`: one coin per unit up to 18, else 18
    // coins of total / 18 and total mod 18 coins of 1.
    static std::vector<std::int64_t> CoinWorths(std::int64_t total);
    static constexpr int kMaxCoinsFlown = 18;
    static constexpr double kFlightMinSeconds = 1;
    static constexpr double kFlightMaxSeconds = 1.7;
    static constexpr double kStarFlightSeconds = 1.4;
    // Canvas units per unit of the flight paths' offsets (the scatter of ±1.3 and the star's
    // swing out to -1.5): a tenth of the reference height.
    static constexpr float kPathUnit = 192;

    // Flies coins worth `animObjAmount` in total from `startPos` to `target`, each created under
    // `parent` at 1.5 times the coin's size. Every coin on landing plays "reward_anim" and the
    // light haptic, and adds its worth to every coin counter on screen. Returns the coins flown.
    static int Animation(const engine::Node& startPos, engine::Node& parent, const engine::Node& target,
                         std::int64_t animObjAmount);
    // One star worth `animObjAmount` from `startPos` to `target` by way of a point left of the
    // screen's centre;
    // "star" and the medium haptic on landing, and every star counter adds the worth.
    static void StarAnimation(const engine::Node& startPos, engine::Node& parent, const engine::Node& target,
                              std::int64_t animObjAmount);

    // The source of the flights' scatter and durations (the run's shared one unless set).
    static void SetRandom(engine::Random* random);

    // A node's centre in the space of `space` (the local coordinates its children are placed in).
    static engine::Vec2 CentreIn(const engine::Node& node, const engine::Node& space);
};

}  // namespace game
