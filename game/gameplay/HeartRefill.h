#pragma once

#include <cstdint>
#include <string>

#include "game/startup/InternetState.h"
#include "game/state/GameData.h"
#include "game/state/LevelProgress.h"
#include "game/state/QuestionProgress.h"

namespace game {

// The heart rules of a question, without widgets: when the next heart is due by the trusted or
// the device clock, and how many hearts fell due meanwhile. The refill times are 0 exactly while
// no refill runs.
class HeartRefill {
public:
    struct Clocks {
        InternetState state = InternetState::noInternet;
        // Trusted time (meaningful while `state` is yesApi) and device time, Unix seconds.
        std::int64_t internetNow = 0;
        std::int64_t deviceNow = 0;
    };

    // What the timer counts after a grant.
    struct Countdown {
        bool timerOn = false;
        // "Now" and the due time by the clock in use.
        std::int64_t currentTime = 0;
        std::int64_t lifeHoursInterval = 0;
    };

    // When no refill is scheduled and a heart is missing, schedules one `refillSeconds` ahead.
    // True when one was scheduled now and the timer can start (it cannot without internet).
    static bool Schedule(QuestionProgress& question, const Clocks& clocks, std::int64_t refillSeconds);
    static bool RefillScheduled(const QuestionProgress& question) {
        return question.timeNextLifeURL != 0 || question.timeNextLifeLocal != 0;
    }

    // Grants every heart that fell due, one per `refillSeconds` since the due time, and moves the
    // next due time one interval past the last heart granted; a full pool clears the refill.
    // Without internet nothing is granted and the timer is off.
    static Countdown GrantDue(QuestionProgress& question, const Clocks& clocks, std::int64_t refillSeconds);

    // A full pool: every heart back and no refill running.
    static void Fill(QuestionProgress& question);

    // The popup's refill: the whole pool for `refillCost` coins (counted as spent). False, with
    // nothing taken, when the player has fewer coins.
    static bool RefillWithCoins(GameData& profile, QuestionProgress& question, int refillCost);

    // When the pool will be full again at one heart per interval, by the device clock.
    static std::int64_t FullAt(const QuestionProgress& question, std::int64_t deviceNow, std::int64_t refillSeconds);

    // The champions quiz shares one heart count: copies `from`'s hearts and refill times to every
    // question of `quiz`.
    static void CopyHearts(const QuestionProgress& from, LevelProgress& quiz);

    // "MM:SS" of the minutes and seconds left (hours are not shown); "00:00" when negative.
    static std::string FormatTimeLeft(std::int64_t seconds);
};

}  // namespace game
