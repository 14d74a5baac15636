#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Http.h"
#include "engine/scene/Component.h"

namespace engine {
class IClipboard;
}

namespace game {

// Push messages from the studio server's queue. The game registers a token of its own (a random
// id kept in the data folder, not the device id) and fetches its messages at the one-time
// initialisation, on every return to the foreground and once a minute while it runs. A "coins"
// or "hints" message adds its amount to the profile's pending bonus, which the bonus popup
// credits. The profile is saved, with the message's id, before the message is acknowledged, so a
// message is paid once even when it comes again. Put it on a node that survives scene loads.
class PushMessagingController : public engine::Component {
public:
    static constexpr double kFetchIntervalSeconds = 60;
    static constexpr double kRequestTimeoutSeconds = 10;
    // A bound far above any real gift, so that pending sums stay well inside 32 bits.
    static constexpr std::int32_t kMaxAmount = 1'000'000;

    // The references must outlive the controller.
    struct Services {
        engine::IHttp& http;
        engine::AppLifecycle& lifecycle;
        // Where the registration token is kept.
        std::filesystem::path tokenFile;
        // Writes the profile; false when it could not be saved. Empty: nothing is acknowledged.
        std::function<bool()> saveProfile;
        // Not owned; null: the token cannot be copied.
        engine::IClipboard* clipboard = nullptr;
        // A fetch stored a gift (the bonus popup is asked for already); empty: nothing more.
        std::function<void()> giftArrived;
    };

    explicit PushMessagingController(Services services);
    ~PushMessagingController() override;

    // The live controller, or null.
    static PushMessagingController* instance;

    // Registers the token with the server and starts fetching; gifts kept from an earlier run ask
    // for the bonus popup. Once per run.
    static void InitializeNotification();
    // Puts the registration token on the clipboard, unless the trusted clock saw no internet.
    static void GetTokenAsync();

    // One message's data map: a "coins" or "hints" message adds its amount to the pending bonus
    // and asks for the bonus popup. False (logged) when the message is ignored: another type, or
    // an amount that is not a whole number from 1 to kMaxAmount.
    static bool OnMessageReceived(const std::map<std::string, std::string>& data);
    // The amount of a message's "data": decimal digits only, from 1 to kMaxAmount.
    static std::optional<std::int32_t> ParseAmount(std::string_view text);

    // The token of `file`, made and kept there when the file is missing or does not hold one.
    // Nothing (logged) when a new token cannot be written.
    static std::optional<std::string> LoadOrCreateToken(const std::filesystem::path& file);
    static bool IsValidToken(std::string_view token);
    // The profile's list of stored, unacknowledged message ids: "12,13".
    static std::set<std::int64_t> ParseIds(std::string_view text);
    static std::string JoinIds(const std::set<std::int64_t>& ids);

    // Asks the server for this game's messages, unless a fetch is in flight.
    void Fetch();
    const std::string& Token() const { return token; }

protected:
    void Update(double deltaTime) override;
    void OnDestroy() override;

private:
    // Registers the token, then fetches.
    void Begin();
    void OnFetched(const engine::HttpResult& answer);
    void Acknowledge(const std::set<std::int64_t>& ids);
    void ReportFailure(const std::string& what);
    // `done`, run only while this controller lives: an answer may come after it is gone.
    engine::HttpDone WhileAlive(std::function<void(engine::HttpResult)> done);

    Services services;
    std::string token;
    bool started = false;
    bool fetching = false;
    bool reportedFailure = false;
    double untilNextFetch = kFetchIntervalSeconds;
    engine::AppLifecycle::ListenerId lifecycleListener = 0;
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

}  // namespace game
