/*
 * Polls a server for gift messages and turns them into pending bonuses in the profile.
 * InitializeNotification starts the one live controller: it loads or makes a token, registers it,
 * and from then on a timer and each return to the foreground lead to Fetch. OnFetched adds the
 * amounts of new messages to the profile, saves it and acknowledges the ids. The list of ids in
 * the profile ties these steps together: an id enters it when its message is first seen and leaves
 * it when an acknowledgement succeeds.
 */
#include "game/features/PushMessagingController.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "game/startup/GameHelper.h"
#include "game/startup/ServerAddress.h"
#include "game/state/GameData.h"
#include "game/state/OutsideJson.h"

namespace game {
namespace {

constexpr std::size_t kTokenLength = 32;
constexpr const char* kJsonHeader = "Content-Type: application/json";

// Adds `amount` to a pending counter without passing the 32-bit bound.
void AddPending(std::int32_t& counter, std::int32_t amount) {
    // The sum is made in 64 bits, where it cannot overflow, and then capped: 2147483000 + 1000
    // becomes 2147483647.
    counter = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{counter} + amount, std::numeric_limits<std::int32_t>::max()));
}

// Each 32-bit draw yields eight hex digits, lowest four bits first, so four draws fill the 32
// characters. The alphabet has to stay within what IsValidToken accepts, or a stored token would
// be replaced at the next start.
std::string NewToken() {
    std::random_device random;
    constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    while (token.size() < kTokenLength) {
        const unsigned value = random();
        for (int shift = 0; shift < 32 && token.size() < kTokenLength; shift += 4) token += kHex[(value >> shift) & 15];
    }
    return token;
}

}  // namespace

// Reads the list leniently: a bad entry is logged and skipped while the others are kept, so
// "12,x,13" gives 12 and 13. Empty text gives an empty set, and repeated ids collapse into one.
std::set<std::int64_t> PushMessagingController::ParseIds(std::string_view text) {
    std::set<std::int64_t> ids;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        // The number has to fill the whole part, so "12a" is refused instead of being read as 12.
        if (error == std::errc() && end == part.data() + part.size() && id > 0) {
            ids.insert(id);
        } else {
            engine::Log::Warning("the profile's list of stored push messages holds something that is not an id; dropped");
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return ids;
}

// Writes the ids in ascending order, the order of the set, in the form ParseIds reads back. An
// empty set gives empty text.
std::string PushMessagingController::JoinIds(const std::set<std::int64_t>& ids) {
    std::string text;
    for (std::int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

PushMessagingController* PushMessagingController::instance = nullptr;

PushMessagingController::PushMessagingController(Services controllerServices) : services(std::move(controllerServices)) {
    instance = this;
}

// Zero means Begin never subscribed. The listener captures this object, so it must be gone before
// the object is.
PushMessagingController::~PushMessagingController() {
    if (lifecycleListener != 0) services.lifecycle.Unsubscribe(lifecycleListener);
    // A controller made later has taken over the pointer; it must not be cleared by the older
    // one's end.
    if (instance == this) instance = nullptr;
}

void PushMessagingController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool PushMessagingController::IsValidToken(std::string_view text) {
    return text.size() == kTokenLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A file that exists but cannot be read, or holds something else, is treated like an absent one:
// its content is overwritten by a new token.
std::optional<std::string> PushMessagingController::LoadOrCreateToken(const std::filesystem::path& file) {
    if (engine::files::Exists(file)) {
        if (auto kept = engine::files::ReadAll(file)) {
            // The token is written with a line end, which has to come off before the exact length
            // check.
            std::string text = *kept;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (IsValidToken(text)) return text;
        }
        engine::Log::Warning("the push token file " + file.string() + " does not hold a token; making a new one");
    }
    std::string token = NewToken();
    // A token that could not be kept is not handed out either: the next start would make a
    // different one, and messages queued for this one would be out of reach.
    if (!engine::files::WriteDurably(file, token + "\n")) {
        engine::Log::Error("cannot keep a push token in " + file.string() + "; push messages are off");
        return std::nullopt;
    }
    return token;
}

std::optional<std::int32_t> PushMessagingController::ParseAmount(std::string_view text) {
    // from_chars alone would accept a leading minus sign, so the digits are checked first. Leading
    // zeros pass: "007" gives 7.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Twenty nines overflow 64 bits and come back as an error; "0" and "1000001" parse but fall
    // outside the range.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxAmount) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Changes the profile in memory and leaves saving to the caller. Nothing is touched until both the
// type and the amount have been accepted.
bool PushMessagingController::OnMessageReceived(const std::map<std::string, std::string>& data) {
    const auto type = data.find("type");
    if (type == data.end()) {
        engine::Log::Warning("a push message without a type; ignored");
        return false;
    }
    GameData& profile = GameData::Instance();
    std::int32_t* pending = type->second == "coins"   ? &profile.pushCoins
                            : type->second == "hints" ? &profile.pushHints
                                                      : nullptr;
    if (!pending) {
        engine::Log::Warning("a push message of a type other than coins or hints; ignored");
        return false;
    }
    const auto amountText = data.find("data");
    const auto amount = amountText == data.end() ? std::nullopt : ParseAmount(amountText->second);
    if (!amount) {
        engine::Log::Warning("a " + type->second + " push message whose amount is not a whole number from 1 to " +
                             std::to_string(kMaxAmount) + "; ignored");
        return false;
    }
    AddPending(*pending, *amount);
    // Without a GameHelper the request for the popup is not made, but the amount stays pending,
    // and Begin asks again at a later start if the profile kept it.
    if (GameHelper::instance) GameHelper::instance->isNeedToOpenNotification = true;
    engine::Log::Info("push message: " + std::to_string(*amount) + " " + type->second + " waiting for the bonus popup");
    return true;
}

void PushMessagingController::InitializeNotification() {
    if (instance && !instance->started) instance->Begin();
}

// The token is empty until Begin has loaded it, so an earlier call does nothing.
void PushMessagingController::GetTokenAsync() {
    if (!instance || instance->token.empty() || !instance->services.clipboard) return;
    if (GameHelper::instance && GameHelper::instance->internetState == InternetState::noInternet) return;
    instance->services.clipboard->SetText(instance->token);
}

// The answer holds a weak pointer to the lifetime flag, which this object alone owns. Once the
// object is destroyed the lock fails and `done`, with the `this` it captured, is not run.
engine::HttpDone PushMessagingController::WhileAlive(std::function<void(engine::HttpResult)> done) {
    return [alive = std::weak_ptr<bool>(lifetime), done = std::move(done)](engine::HttpResult answer) {
        if (alive.lock()) done(std::move(answer));
    };
}

void PushMessagingController::Begin() {
    // Set before anything can fail, so a second InitializeNotification does not subscribe or
    // register again, even when no token could be kept.
    started = true;
    const GameData& profile = GameData::Instance();
    if ((profile.pushCoins > 0 || profile.pushHints > 0) && GameHelper::instance)
        GameHelper::instance->isNeedToOpenNotification = true;
    lifecycleListener = services.lifecycle.Subscribe([this](engine::LifecycleEvent event) {
        if (event == engine::LifecycleEvent::Foreground) Fetch();
    });
    const auto kept = LoadOrCreateToken(services.tokenFile);
    if (!kept) return;
    token = *kept;
    // The registration counts as a fetch in flight: a foreground event or the timer cannot send a
    // fetch ahead of it.
    fetching = true;
    const std::string body = nlohmann::json{{"token", token}}.dump();
    services.http.Post(ServerAddress::Current().Base() + "push/register", body, kJsonHeader, kRequestTimeoutSeconds,
                       WhileAlive([this](engine::HttpResult answer) {
                           // Has to be cleared before the Fetch below, which would otherwise
                           // return at once. That Fetch runs after a failed registration too.
                           fetching = false;
                           if (!answer.ok) ReportFailure("the push registration failed: " + answer.message);
                           Fetch();
                       }));
}

void PushMessagingController::Update(double deltaTime) {
    if (!started) return;
    untilNextFetch -= deltaTime;
    if (untilNextFetch > 0) return;
    // Restarted here as well as in Fetch, because Fetch may return early; without this it would be
    // called again on every frame.
    untilNextFetch = kFetchIntervalSeconds;
    Fetch();
}

void PushMessagingController::Fetch() {
    if (token.empty() || fetching) return;
    fetching = true;
    // A fetch from the foreground event also restarts the minute, so the timer does not follow
    // right behind it.
    untilNextFetch = kFetchIntervalSeconds;
    const std::string body = nlohmann::json{{"token", token}}.dump();
    services.http.Post(ServerAddress::Current().Base() + "push/fetch", body, kJsonHeader, kRequestTimeoutSeconds,
                       WhileAlive([this](engine::HttpResult answer) {
                           fetching = false;
                           OnFetched(answer);
                       }));
}

void PushMessagingController::ReportFailure(const std::string& what) {
    // The server may stay away for hours: once per outage is enough.
    if (reportedFailure) return;
    reportedFailure = true;
    engine::Log::Warning(what);
}

// Suppose the profile lists "12" and the answer holds messages 12 and 13. Message 12 is skipped,
// 13 is added to the pending bonus, the list becomes "12,13", the profile is saved and both ids
// are acknowledged.
void PushMessagingController::OnFetched(const engine::HttpResult& answer) {
    if (!answer.ok) {
        ReportFailure("fetching the push messages failed: " + answer.message);
        return;
    }
    // The outage is over, so the next failure is logged again.
    reportedFailure = false;
    const auto document = OutsideJson::Parse(answer.body, "the push messages");
    if (!document || !document->is_object() || !document->contains("messages") ||
        !(*document)["messages"].is_array()) {
        engine::Log::Warning("the push messages answer is not an object with a messages list; ignored");
        return;
    }
    GameData& profile = GameData::Instance();
    std::set<std::int64_t> unacknowledged = ParseIds(profile.pushUnacknowledged);
    bool stored = false;
    for (const auto& message : (*document)["messages"]) {
        const auto id = message.is_object() && message.contains("id") && message["id"].is_number_integer()
                            ? std::optional(message["id"].get<std::int64_t>())
                            : std::nullopt;
        if (!id || *id < 1) {
            engine::Log::Warning("a push message without a positive whole id; ignored");
            continue;
        }
        // Stored already: its acknowledgement did not reach the server.
        if (!unacknowledged.insert(*id).second) continue;
        // Set even if OnMessageReceived then refuses the message. Its id is listed and
        // acknowledged like the others, which keeps a message this game cannot use from being
        // handled at every fetch.
        stored = true;
        std::map<std::string, std::string> data;
        for (const char* key : {"type", "data"})
            if (message.contains(key) && message[key].is_string()) data[key] = message[key].get<std::string>();
        OnMessageReceived(data);
    }
    // The list can hold ids from earlier fetches, so an answer without messages may still lead to
    // an acknowledgement.
    if (unacknowledged.empty()) return;
    profile.pushUnacknowledged = JoinIds(unacknowledged);
    // An unset saveProfile counts as a failed save. When nothing new was stored there is nothing
    // to save.
    if (stored && (!services.saveProfile || !services.saveProfile())) {
        engine::Log::Warning("the profile could not be saved; the push messages stay on the server");
        return;
    }
    Acknowledge(unacknowledged);
    // `stored` also covers refused messages, so the popup flag is checked too before a gift is
    // announced.
    if (stored && services.giftArrived && GameHelper::instance && GameHelper::instance->isNeedToOpenNotification)
        services.giftArrived();
}

// The ids are copied into the completion because the caller's set is gone by the time the answer
// comes. After a failure they stay in the profile's list and go out again with a later fetch.
void PushMessagingController::Acknowledge(const std::set<std::int64_t>& ids) {
    const nlohmann::json body{{"token", token}, {"ids", ids}};
    services.http.Post(ServerAddress::Current().Base() + "push/ack", body.dump(), kJsonHeader, kRequestTimeoutSeconds,
                       WhileAlive([this, ids](engine::HttpResult answer) {
                           if (!answer.ok) {
                               ReportFailure("acknowledging the push messages failed: " + answer.message);
                               return;
                           }
                           // Only what this answer covers: a message stored meanwhile waits for its own.
                           std::set<std::int64_t> left = ParseIds(GameData::Instance().pushUnacknowledged);
                           // If 14 was stored while 12 and 13 were being acknowledged, "12,13,14"
                           // shrinks to "14".
                           for (std::int64_t id : ids) left.erase(id);
                           GameData::Instance().pushUnacknowledged = JoinIds(left);
                       }));
}

}  // namespace game
