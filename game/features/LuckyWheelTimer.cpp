/*
 * Drives a text widget that counts down to the next free spin. A clock sync, or being enabled with
 * internet and no spin ready, leads to TakeInternetTime, which stores the current time and the
 * target and starts Tick, a once-a-second routine working on those two numbers. isTimerOn is the
 * shared switch: clearing it makes Tick end, and SpinReady does so after raising the profile's
 * flag.
 */
#include "game/features/LuckyWheelTimer.h"

#include "engine/ui/Text.h"
#include "game/features/WheelSpin.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/kit/Utilities.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"

namespace game {
namespace {

// A missing GameHelper counts as being offline.
bool NoInternet() { return !GameHelper::instance || GameHelper::instance->internetState == InternetState::noInternet; }

}  // namespace

LuckyWheelTimer::LuckyWheelTimer(engine::Text& timerText) : timer(timerText), fontSize(timerText.Style().fontSize) {}

void LuckyWheelTimer::Awake() {
    if (GameHelper::instance)
        internetTime = GameHelper::instance->takeInternetTime.Connect([this] {
            if (IsLive()) TakeInternetTime();
        });
}

void LuckyWheelTimer::OnEnable() {
    if (GameData::Instance().isSpinAvailable) {
        timer.SetText("");
    } else if (NoInternet()) {
        ShowNoInternet();
    } else {
        Utilities::WaitFrameFunction(*this, [this] { TakeInternetTime(); });
    }
}

// Forgetting the routine id here lets the next enable start a new Tick.
void LuckyWheelTimer::OnDisable() {
    isTimerOn = false;
    ticking = 0;
}

void LuckyWheelTimer::ShowNoInternet() {
    isTimerOn = false;
    timer.SetAutoSize(fontSize * 0.4f, fontSize);
    Languagecontroller::Localize(timer, Languagecontroller::no_internet_title);
}

void LuckyWheelTimer::TakeInternetTime() {
    timer.SetRightToLeft(false);
    GameData& profile = GameData::Instance();
    if (profile.isSpinAvailable) {
        isTimerOn = false;
        timer.SetText("");
        return;
    }
    if (NoInternet()) {
        ShowNoInternet();
        return;
    }
    timer.SetAutoSizeOff();
    timer.SetFontSize(fontSize);
    const WheelSpin::Countdown countdown =
        WheelSpin::CountdownNow(profile, LifeTimerController::Now(), CloudSettings::Instance().spinHoursInterval);
    currentTime = countdown.currentTime;
    spinHoursInterval = countdown.target;
    isTimerOn = true;
    if (countdown.SecondsLeft() <= 0) {
        SpinReady();
        return;
    }
    timer.SetText(WheelSpin::FormatTimeLeft(countdown.SecondsLeft()));
    // A Tick already running picks up the new times by itself, so a sync then starts no second
    // loop.
    if (ticking == 0 && IsLive()) ticking = StartRoutine(Tick());
}

void LuckyWheelTimer::SpinReady() {
    GameData::Instance().isSpinAvailable = true;
    isTimerOn = false;
    timer.SetText("");
    getSpin.Emit();
}

engine::Routine LuckyWheelTimer::Tick() {
    while (isTimerOn) {
        co_await engine::Seconds(1);
        // TakeInternetTime or OnDisable may have switched the countdown off during the wait.
        if (!isTimerOn) break;
        // Counts its own seconds instead of reading a clock: from 1000 with a target of 1002 it
        // shows one second left, then calls SpinReady.
        ++currentTime;
        if (spinHoursInterval - currentTime > 0) {
            timer.SetText(WheelSpin::FormatTimeLeft(spinHoursInterval - currentTime));
        } else {
            SpinReady();
        }
    }
    ticking = 0;
}

}  // namespace game
