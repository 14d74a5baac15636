#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/startup/IPackagedPictures.h"
#include "game/startup/IReminderNotifications.h"
#include "game/startup/InternetState.h"
#include "game/state/GameData.h"

namespace game {

// The manager that lives for the whole run: the trusted clock synced with the studio server, the
// daily reset when the UTC day changes, the return from the background, the reminder countdown,
// flag pictures, and the run-wide flags other screens read and write. Put it on a node of the
// boot scene; a second one destroys its own node.
class GameHelper : public engine::Component {
public:
    static constexpr double kTimeServerTimeoutSeconds = 5;
    static constexpr float kNotificationResendSeconds = 900;

    // Both references must outlive the manager.
    struct Services {
        engine::IHttp& http;
        engine::AppLifecycle& lifecycle;
        std::string deviceUdid;
        // The connectivity probe asked after a failed sync.
        std::string probeUrl;
        // Not owned; null: the reminders are not there yet and nothing is called.
        IReminderNotifications* notifications = nullptr;
        // Not owned; null: no packaged pictures, every flag is missing.
        IPackagedPictures* pictures = nullptr;
        // Whether the gameplay screen is open and showing; empty: it never is.
        std::function<bool()> isGameplayShowing;
        // The champions quiz's start-up check; empty: none.
        std::function<void()> checkDeleteChampion;
    };

    // The probe address defaults to the studio server's health check.
    explicit GameHelper(Services services);
    ~GameHelper() override;

    // The live manager, or null.
    static GameHelper* instance;

    // Starts a clock sync unless one is in flight.
    void GetInternetTime();
    // The one-time initialisation of the start-up sequence.
    void InitGameHelper();
    // `currentDate` plus the device time elapsed since the last sync, in Unix seconds. Meaningful
    // only while `internetState` is yesApi.
    std::int64_t TrustedNow() const;

    // Puts the flag "flags/<countryCode>" on `country` and shows it. Start it on a node that owns
    // `country` (its own or an ancestor's): the routine then ends with the image, never after.
    engine::Routine GetCountryFlag(std::string countryCode, engine::Image& country);
    // The flag "FootballFlags/<countryName>", or nothing (reported each time).
    std::optional<engine::Sprite> GetFootbalFlag(std::string_view countryName);

    // The zero date: what `currentDate` holds until the first sync of a run succeeds.
    static constexpr std::chrono::sys_seconds kZeroDate{std::chrono::seconds(-62135596800)};

    bool isStartSessionMainMenu = false;
    bool isGameInit = false;
    bool isNeedsToOpenChooseLanguage = false;
    bool isFingerTutorial = false;
    std::string deviceUdid;
    InternetState internetState = InternetState::noInternet;
    bool isInInternetProcces = false;
    // Server time of the last successful sync, UTC.
    std::chrono::sys_seconds currentDate = kZeroDate;
    // Device time, Unix seconds, at the last successful sync.
    std::int64_t deltaDistance = 0;
    // Raised after every sync that reached a result, and on the return from an ad.
    engine::Signal<> takeInternetTime;
    bool pauseFromAds = false;
    engine::Node* loadingHelper = nullptr;
    engine::Node* bannerBGDark = nullptr;
    bool isFirstSession = false;
    float notificationCoolDown = kNotificationResendSeconds;
    float notificationResendTimeSec = kNotificationResendSeconds;
    bool isNeedToOpenNotification = false;
    bool isAlreadySentFlagEvent = false;
    engine::TextureHandle shareTexture = 0;

protected:
    void Awake() override;
    void Update(double deltaTime) override;
    // A sync stopped with its routine must not block every later one.
    void OnDisable() override { isInInternetProcces = false; }
    void OnDestroy() override;

private:
    engine::Routine Sync(std::uint64_t generation);
    void CheckDayChange();
    void OnLifecycle(engine::LifecycleEvent event);

    Services services;
    IReminderNotifications noNotifications;
    engine::AppLifecycle::ListenerId lifecycleListener = 0;
    // Each sync's number: a probe answer that arrives after a newer sync began is stale.
    std::uint64_t syncGeneration = 0;
};

// The get_time answer as Unix seconds: a signed 32-bit decimal integer, white space around it
// allowed; nothing for any other body.
std::optional<std::int32_t> ParseTimeAnswer(std::string_view body);

}  // namespace game
