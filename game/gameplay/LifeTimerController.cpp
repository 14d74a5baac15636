/*
 * Runs the heart bar's countdown for one question. TakeInternetTime is the centre: it reads the
 * clocks, lets HeartRefill grant what is due, copies the resulting countdown and starts Tick. Tick
 * then counts `currentTime` up by itself and comes back to TakeInternetTime when the due time is
 * reached. `isTimerOn` says whether to count, and `ticking` keeps a second loop from starting.
 */
#include "game/gameplay/LifeTimerController.h"

#include "engine/ui/Text.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"

namespace game {

LifeTimerController::LifeTimerController(engine::Text& timerText) : timer(timerText) {}

void LifeTimerController::Awake() {
    if (GameHelper::instance) internetTime = GameHelper::instance->takeInternetTime.Connect([this] {
        if (IsLive() && question) TakeInternetTime();
    });
}

void LifeTimerController::OnEnable() {
    // TakeInternetTime may have set `isTimerOn` while the component was not live, when it starts
    // no routine; the loop is started here instead.
    if (isTimerOn && ticking == 0) ticking = StartRoutine(Tick());
}

void LifeTimerController::OnDisable() {
    isTimerOn = false;
    ticking = 0;
}

HeartRefill::Clocks LifeTimerController::Now() {
    HeartRefill::Clocks clocks;
    clocks.deviceNow = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
    if (const GameHelper* helper = GameHelper::instance) {
        clocks.state = helper->internetState;
        if (clocks.state == InternetState::yesApi) clocks.internetNow = helper->TrustedNow();
    }
    return clocks;
}

std::int64_t LifeTimerController::RefillSeconds() { return CloudSettings::Instance().minToHeartsRefill; }

void LifeTimerController::NoInternet() {
    isTimerOn = false;
    // The message may shrink to 40% of the style's size, so a style of 50 allows 20 to 50;
    // TakeInternetTime turns this off again for the digits.
    timer.SetAutoSize(timer.Style().fontSize * 0.4f, timer.Style().fontSize);
    Languagecontroller::Localize(timer, Languagecontroller::no_internet_title);
}

void LifeTimerController::ShowTimeLeft() { timer.SetText(HeartRefill::FormatTimeLeft(GetTime())); }

void LifeTimerController::TakeInternetTime() {
    if (question == nullptr) return;
    timer.SetRightToLeft(false);
    const HeartRefill::Clocks clocks = Now();
    const std::int32_t before = question->lifeNum;
    const bool wasFull = before >= lifeNum;
    // A full pool passes even without internet, because GrantDue then only clears the refill and
    // needs no clock.
    if (!wasFull && clocks.state == InternetState::noInternet) {
        NoInternet();
        return;
    }
    timer.SetAutoSizeOff();
    const HeartRefill::Countdown countdown = HeartRefill::GrantDue(*question, clocks, RefillSeconds());
    currentTime = countdown.currentTime;
    lifeHoursInterval = countdown.lifeHoursInterval;
    isTimerOn = countdown.timerOn;
    if (isTimerOn) ShowTimeLeft();
    // A pool that was already full also reports, although its count did not change.
    if ((question->lifeNum != before || wasFull) && onHeartsChanged) onHeartsChanged();
    // When Tick itself made this call, `ticking` is still set and the running loop simply goes on
    // with the new due time.
    if (isTimerOn && ticking == 0 && IsLive()) ticking = StartRoutine(Tick());
}

engine::Routine LifeTimerController::Tick() {
    while (isTimerOn && question) {
        co_await engine::Seconds(1);
        // The timer can be stopped or the question cleared during the wait, so both are checked
        // again before use.
        if (!isTimerOn || !question) break;
        if (question->lifeNum >= lifeNum) {
            // Hearts came another way (a refill, a video).
            HeartRefill::Fill(*question);
            isTimerOn = false;
            if (onHeartsChanged) onHeartsChanged();
            break;
        }
        ++currentTime;
        ShowTimeLeft();
        // The clocks are read again only here: from 100 with a due time of 103, three ticks show
        // 2, 1 and 0 seconds before the grant.
        if (currentTime >= lifeHoursInterval) TakeInternetTime();
    }
    ticking = 0;
}

}  // namespace game
