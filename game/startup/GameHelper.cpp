#include "game/startup/GameHelper.h"

#include <charconv>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/services/EventsManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/ServerAddress.h"
#include "game/startup/VersionUtilities.h"

namespace game {

GameHelper* GameHelper::instance = nullptr;

std::optional<std::int32_t> ParseTimeAnswer(std::string_view body) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && blank(body.front())) body.remove_prefix(1);
    while (!body.empty() && blank(body.back())) body.remove_suffix(1);
    std::int32_t seconds = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), seconds);
    if (body.empty() || error != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return seconds;
}

GameHelper::GameHelper(Services helperServices) : services(std::move(helperServices)) {
    if (services.probeUrl.empty()) services.probeUrl = ServerAddress::Current().ProbeUrl();
    if (!services.notifications) services.notifications = &noNotifications;
}

GameHelper::~GameHelper() {
    if (lifecycleListener != 0) services.lifecycle.Unsubscribe(lifecycleListener);
    if (instance == this) instance = nullptr;
}

void GameHelper::Awake() {
    if (instance != nullptr && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetNode());
    deviceUdid = services.deviceUdid;
    lifecycleListener = services.lifecycle.Subscribe([this](engine::LifecycleEvent event) { OnLifecycle(event); });
}

void GameHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameHelper::InitGameHelper() {
    if (GameData::Instance().isFirstEnter) isFirstSession = true;
    services.notifications->CancelNotificationsFromBar();
    services.notifications->RetentionNotifications();
    services.notifications->ResendedNotifications();
    if (services.checkDeleteChampion) services.checkDeleteChampion();
}

void GameHelper::GetInternetTime() {
    if (isInInternetProcces) return;
    isInInternetProcces = true;
    StartRoutine(Sync(++syncGeneration));
}

engine::Routine GameHelper::Sync(std::uint64_t generation) {
    internetState = InternetState::noInternet;
    const std::string timerUrl = CloudSettings::Instance().timerURL;
    const engine::HttpResult answer = co_await engine::Await<engine::HttpResult>(
        [&](std::function<void(engine::HttpResult)> done) {
            services.http.Get(timerUrl, kTimeServerTimeoutSeconds, std::move(done));
        });
    const auto seconds = answer.ok ? ParseTimeAnswer(answer.body) : std::nullopt;
    if (!seconds) isInInternetProcces = false;  // a retry may start while the probe runs
    if (seconds) {
        internetState = InternetState::yesApi;
        currentDate = std::chrono::sys_seconds(std::chrono::seconds(*seconds));
        deltaDistance = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
        CheckDayChange();
        // Still in flight while the listeners run: a listener asking for a sync is ignored.
        takeInternetTime.Emit();
        isInInternetProcces = false;
        co_return;
    }
    if (answer.ok) {
        engine::Log::Warning("the time server's answer is not a Unix time (" + std::to_string(answer.body.size()) +
                             " bytes); probing the connection");
    } else {
        engine::Log::Warning("the time server failed: " + answer.message + "; probing the connection");
    }

    const engine::HttpResult probe = co_await engine::Await<engine::HttpResult>(
        [&](std::function<void(engine::HttpResult)> done) {
            services.http.Get(services.probeUrl, 0, std::move(done));
        });
    // A sync begun while the probe ran has the last word.
    if (generation != syncGeneration) co_return;
    if (probe.ok) {
        internetState = InternetState::noApiYeaInternet;
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventApiClockFailInternetSuccess);
    } else {
        internetState = InternetState::noInternet;
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventApiClockFailInternetFail);
    }
    // Counted as in flight while the listeners run, as after a sync: one that asks for a sync
    // from inside the event is ignored instead of starting a loop of failing syncs.
    isInInternetProcces = true;
    takeInternetTime.Emit();
    isInInternetProcces = false;
}

std::int64_t GameHelper::TrustedNow() const {
    return currentDate.time_since_epoch().count() + (Utilities::GetDateTimeNow().ToUnixTimeSeconds() - deltaDistance);
}

void GameHelper::CheckDayChange() {
    using namespace std::chrono;
    const sys_days today = floor<days>(currentDate);
    const year_month_day date(today);
    const int thisYear = static_cast<int>(date.year());
    const int dayOfYear = static_cast<int>((today - sys_days(date.year() / January / 1)).count()) + 1;

    GameData& profile = GameData::Instance();
    // Year first, then day: a server clock corrected backwards, even across New Year, resets nothing.
    if (std::pair(profile.year, profile.dayOfYear) >= std::pair(thisYear, dayOfYear)) return;

    profile.dayOfYear = dayOfYear;
    profile.year = thisYear;
    LevelsDataBase* dataBase = Utilities::GetCurrentDataBase(profile);
    if (!dataBase) return;
    dataBase->championQuestionSolvedDay = 0;
    if (!dataBase->championObject) return;
    // A run on screen is dropped when the player leaves it, not under their fingers.
    if (services.isGameplayShowing && services.isGameplayShowing()) {
        dataBase->championObject->needsToDelete = true;
    } else {
        dataBase->championObject.reset();
    }
}

void GameHelper::OnLifecycle(engine::LifecycleEvent event) {
    // A link opened on the desktop leaves the window in front: the focus coming back ends that
    // trip, so the flag does not wait for the next real return and skip its sync.
    const bool backFromLink = event == engine::LifecycleEvent::FocusRegained && pauseFromAds;
    if ((event != engine::LifecycleEvent::Foreground && !backFromLink) || !isStartSessionMainMenu) return;
    if (pauseFromAds) {
        // Back from an ad, a link or the share sheet: the clock is still good, no new sync.
        engine::WaitFrameFunction([this] { takeInternetTime.Emit(); }, this);
    } else {
        engine::WaitFrameFunction(
            [this] {
                GetInternetTime();
                services.notifications->CancelNotificationsFromBar();
            },
            this);
    }
    pauseFromAds = false;
}

void GameHelper::Update(double deltaTime) {
    notificationCoolDown -= static_cast<float>(deltaTime);
    if (notificationCoolDown > 0) return;
    services.notifications->ResendedNotifications();
    notificationCoolDown = notificationResendTimeSec;
}

engine::Routine GameHelper::GetCountryFlag(std::string countryCode, engine::Image& country) {
    std::optional<engine::Sprite> flag;
    if (services.pictures) {
        const std::string path = "flags/" + countryCode;
        flag = co_await engine::Await<std::optional<engine::Sprite>>(
            [&](std::function<void(std::optional<engine::Sprite>)> done) {
                services.pictures->LoadAsync(path, std::move(done));
            });
    }
    if (flag) {
        country.GetNode().SetActive(true);
        country.SetSprite(*flag);
        co_return;
    }
    if (!isAlreadySentFlagEvent) {
        EventsManager::LogEventMissingFlag(countryCode);
        isAlreadySentFlagEvent = true;
    }
}

std::optional<engine::Sprite> GameHelper::GetFootbalFlag(std::string_view countryName) {
    auto flag = services.pictures ? services.pictures->Load("FootballFlags/" + std::string(countryName)) : std::nullopt;
    if (!flag) EventsManager::LogEventMissingFlag(countryName);
    return flag;
}

}  // namespace game
