/*
 * Turns a running count of watched videos into a place in a repeating tier cycle, and clears that
 * count once the local calendar day moves on. Today yields the current year and day, ResetIfNewDay
 * compares them with the pair stored in the profile, and Locate reads a count without changing
 * anything. The reset has to come before the lookup, or the tier still reflects an earlier day.
 */
#include "game/features/WatchVideoProgress.h"

#include <chrono>
#include <tuple>

#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"

namespace game {

WatchVideoProgress::Tier WatchVideoProgress::Locate(std::int32_t watchVideoAmount) {
    constexpr std::int32_t cycle = [] {
        std::int32_t total = 0;
        for (const std::int32_t videos : watchVideoPrizes) total += videos;
        return total;
    }();
    // The remainder stays below the cycle of 24, so the loop always finds a tier. For example, 10
    // videos leave 10 - 3 - 5 = 2, which is tier 3 with 2 of 7.
    std::int32_t left = watchVideoAmount > 0 ? watchVideoAmount % cycle : 0;
    Tier tier;
    for (std::size_t i = 0; i < watchVideoPrizes.size(); ++i) {
        if (left < watchVideoPrizes[i]) {
            tier.currentIndex = static_cast<std::int32_t>(i) + 1;
            tier.currentAmountPrize = watchVideoPrizes[i];
            tier.currentAmount = left;
            break;
        }
        left -= watchVideoPrizes[i];
    }
    return tier;
}

WatchVideoProgress::Day WatchVideoProgress::Today() {
    const DeviceDateTime device = Utilities::GetDateTimeNow();
    const GameHelper* helper = GameHelper::instance;
    const std::int64_t utc = helper && helper->internetState == InternetState::yesApi ? helper->TrustedNow()
                                                                                     : device.ToUnixTimeSeconds();
    using namespace std::chrono;
    // The offset goes in before the floor to days, so the day changes at local midnight, not at
    // UTC midnight.
    const sys_seconds local{seconds(utc + device.utcOffsetSeconds)};
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const sys_days newYear{date.year() / January / 1};
    return {static_cast<std::int32_t>(static_cast<int>(date.year())),
            static_cast<std::int32_t>((day - newYear).count()) + 1};
}

bool WatchVideoProgress::ResetIfNewDay(GameData& profile, Day today) {
    const bool later = profile.watchVideoLastConnectYear == 0
                           ? profile.watchVideoLastConnectDay != today.dayOfYear
                           : std::tie(profile.watchVideoLastConnectYear, profile.watchVideoLastConnectDay) <
                                 std::tie(today.year, today.dayOfYear);
    if (!later) return false;
    profile.watchVideoAmount = 0;
    profile.watchVideoLastConnectDay = today.dayOfYear;
    profile.watchVideoLastConnectYear = today.year;
    return true;
}

}  // namespace game
