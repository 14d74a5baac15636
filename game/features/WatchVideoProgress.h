#pragma once

#include <array>
#include <cstdint>

namespace game {

class GameData;

// The watch-video bonus cycle: tiers of 3, 5, 7 and 9 videos, tier k paying 50·k coins and k free
// hints when its last video is watched, then the cycle again. The progress (`watchVideoAmount`)
// starts again on the first opening of the popup on a later day.
class WatchVideoProgress {
public:
    static constexpr std::array<std::int32_t, 4> watchVideoPrizes{3, 5, 7, 9};
    static constexpr std::int32_t kCoinsPerVideo = 25;

    struct Tier {
        std::int32_t currentIndex = 1;        // the tier in progress, 1 to 4
        std::int32_t currentAmountPrize = 3;  // the videos it needs
        std::int32_t currentAmount = 0;       // the videos already watched in it
    };
    // The tier that `watchVideoAmount` videos stand in (a negative count, from a damaged file,
    // counts as none).
    static Tier Locate(std::int32_t watchVideoAmount);

    struct Bonus {
        std::int32_t coins = 0;
        std::int32_t hints = 0;
    };
    // What completing tier `currentIndex` pays.
    static Bonus BonusOf(std::int32_t currentIndex) { return {50 * currentIndex, currentIndex}; }

    // A local calendar day.
    struct Day {
        std::int32_t year = 0;
        std::int32_t dayOfYear = 0;  // 1 to 366
    };
    // Today in the player's time zone, by the trusted clock once it is synced, else by the device.
    static Day Today();
    // The daily reset: on a later day than the stored one the progress goes back to 0 and today is
    // stored. The date is compared, year included. A profile saved before the year was kept
    // (stored year 0) resets on any other day of the year. True when it reset.
    static bool ResetIfNewDay(GameData& profile, Day today);
};

}  // namespace game
