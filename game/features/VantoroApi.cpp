/*
 * Queues leaderboard requests and sends them to the server in batches. The public calls build a
 * JSON object each and hand it to CommonRequest, which numbers and queues it; Update takes a batch
 * from the front of the queue at intervals, and Upload posts it as one body. Finish then matches
 * the answer's elements to the requests by id and runs the callbacks. A failed batch is not sent
 * again: its callbacks receive an error, and trying again is up to them.
 */
#include "game/features/VantoroApi.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/text/Utf8.h"
#include "game/features/LeaderboardStars.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/ServerAddress.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// What a batch's answer is checked against: the id and the request type of each request.
struct Pending {
    // The request's number as text, the form in which the answer has to repeat it.
    std::string id;
    std::string requestType;
    // May be empty; Call then does nothing.
    VantoroApi::Callback callback;
};

std::string TypeText(int type) { return std::to_string(type); }

// Text that is not valid UTF-8 (a name typed on some keyboard, a corrupt save) is sent with replacement characters
// rather than failing the whole batch.
std::string JsonText(const ordered_json& value) {
    // The default handler of dump would throw on such text. An indent of -1 keeps the output on
    // one line.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// to_chars ignores the locale, so the decimal sign is a point on every device, and it writes the
// shortest text that reads back as the same float: 0.1f gives "0.1".
std::string DecimalText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Counts decoded characters, not bytes: "é" takes two bytes in UTF-8 but counts as one.
std::size_t TextLength(std::string_view text) { return engine::utf8::Decode(text).size(); }

// The player's name and gold flag always; the profile's counters too while the whole stays short.
std::string Metadata() {
    const GameData& profile = GameData::Instance();
    const LevelsDataBase* mostStars = Utilities::GetDataBaseWithMostStars(profile);
    const std::pair<const char*, std::string> optional[] = {
        {"open", std::to_string(profile.firstOpenInUnixTime)},
        {"version", profile.gameVersion},
        {"ad", DecimalText(profile.totalAdRevenue)},
        {"db", mostStars ? Utilities::DataBaseEnumName(*mostStars) : std::string()},
        {"lang", std::string(LanguageUtilities::GetCurrentLangString())},
        {"inter", std::to_string(profile.interstitialCounter)},
        {"reward", std::to_string(profile.rewardedCounter)},
        {"coins", std::to_string(profile.totalCoinsSpend)},
        {"invites", std::to_string(profile.invitedFriends)},
    };
    const std::string isVip = "True";
    ordered_json metadata;
    metadata[protocol::kMetaUserName] = profile.userName;
    metadata[protocol::kMetaIsVip] = isVip;
    // Only the values are measured, not the keys or the JSON punctuation: the name "Anna" and
    // "True" start the sum at 8.
    std::size_t length = TextLength(profile.userName) + TextLength(isVip);
    for (const auto& [key, value] : optional) length += TextLength(value);
    // All nine extra entries go in or none does; one character over the limit leaves just the name
    // and the flag.
    if (length <= VantoroApi::kMaxMetadataTextLength) {
        for (const auto& [key, value] : optional) metadata[key] = value;
    }
    return JsonText(metadata);
}

bool IsText(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string();
}

// A number written with a fraction, such as 5.0, is a float to the parser and is refused.
bool IsInteger(const json& object, std::string_view key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer();
}

// What is wrong with an element answering a request of `requestType`, or nothing. An element with "errorId" only
// needs its "data"; a served one needs every field its callers read.
std::optional<std::string> ElementProblem(const json& element, std::string_view requestType) {
    const auto data = element.find(protocol::kData);
    if (data == element.end() || !data->is_object()) return "no \"data\" object";
    // The error test comes before the checks by type, so an error answer is not refused for
    // lacking rows or a message.
    if (element.contains(protocol::kErrorId)) return std::nullopt;
    if (requestType == protocol::kUpdateLeaderboard || requestType == protocol::kGetLeaderboardId) {
        if (!IsText(*data, protocol::kMessage)) return "no \"message\" text";
        // The test above has to come first: operator[] on a const json must not be given an absent
        // key. A wrong-id answer must also carry the leaderboard id.
        if ((*data)[protocol::kMessage] == protocol::kWrongLeaderboardId && !IsText(*data, protocol::kLeaderboardId)) {
            return "a wrong-id answer without a \"leaderboardId\" text";
        }
        return std::nullopt;
    }
    // Every other request type is taken to expect rows. An empty array passes; a single bad row
    // makes the whole element unusable.
    const auto rows = data->find(protocol::kResult);
    if (rows == data->end() || !rows->is_array()) return "no \"result\" array";
    if (!IsInteger(*data, protocol::kUserResult)) return "no \"userResult\" integer";
    for (const json& row : *rows) {
        if (!row.is_object() || !IsText(row, protocol::kUserId) || !IsInteger(row, protocol::kAmount) ||
            !IsText(row, protocol::kCountry) || !IsText(row, protocol::kMetadata)) {
            return "a row without \"userId\", \"amount\", \"country\" and "
                   "\"metadata\" of their types";
        }
    }
    return std::nullopt;
}

// Gives empty text when the type is absent or not text; ElementProblem then checks the answer as
// one with rows.
std::string RequestType(const ordered_json& data) {
    const auto found = data.find(protocol::kRequestType);
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A callback that throws is logged; it must not take the other callbacks of its batch with it.
void Call(const Pending& pending, const json& node, bool isError) {
    if (!pending.callback) return;
    try {
        pending.callback(node, isError);
    } catch (const std::exception& error) {
        engine::Log::Error("leaderboard request " + pending.id + ": its callback threw: " + error.what());
    } catch (...) {
        engine::Log::Error("leaderboard request " + pending.id + ": its callback threw");
    }
}

// One static node serves all failures, so the reference handed to callbacks stays valid after the
// batch is gone.
const json& ErrorNode() {
    static const json error = "error";
    return error;
}

void FailAll(const std::vector<Pending>& batch, const std::string& why) {
    engine::Log::Warning("leaderboard batch of " + std::to_string(batch.size()) + " requests failed: " + why);
    for (const Pending& pending : batch) Call(pending, ErrorNode(), true);
}

// Hands each request its element, or every request the error when the answer is unusable: the whole answer is
// checked before the first callback runs, so none runs twice.
void Finish(const std::vector<Pending>& batch, const engine::HttpResult& result) {
    if (!result.ok) return FailAll(batch, result.message);
    if (result.status != 200) return FailAll(batch, "status " + std::to_string(result.status));
    if (result.body.empty()) return FailAll(batch, "the answer is empty");
    // The last argument turns exceptions off: malformed text yields a discarded value, tested
    // next.
    const json answer = json::parse(result.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_array()) {
        return FailAll(batch, "the answer is not a JSON array (" + std::to_string(result.body.size()) + " bytes)");
    }

    // Pairs a request's position in the batch with a pointer into `answer`, which therefore has to
    // stay alive and unchanged until the callbacks are done.
    std::vector<std::pair<std::size_t, const json*>> answered;
    std::vector<bool> isAnswered(batch.size(), false);
    for (const json& element : answer) {
        if (!element.is_object() || !IsText(element, protocol::kId)) {
            return FailAll(batch, "an element without an \"id\" text");
        }
        const std::string& id = element[protocol::kId].get_ref<const std::string&>();
        const auto found =
            std::find_if(batch.begin(), batch.end(), [&](const Pending& pending) { return pending.id == id; });
        if (found == batch.end()) return FailAll(batch, "an element for the unknown id " + id);
        const auto index = static_cast<std::size_t>(found - batch.begin());
        // A second element for an id would run that request's callback twice.
        if (isAnswered[index]) return FailAll(batch, "two elements for the id " + id);
        if (auto problem = ElementProblem(element, found->requestType)) {
            return FailAll(batch, "the element for id " + id + " has " + *problem);
        }
        isAnswered[index] = true;
        answered.emplace_back(index, &element);
    }

    // Runs in the order of the answer, not of the requests. An element with an error id is still
    // passed on whole, so the callback can read its details.
    for (const auto& [index, element] : answered) {
        Call(batch[index], *element, element->contains(protocol::kErrorId));
    }
    // A request the server left out still hears back, so its caller is not left waiting.
    for (std::size_t index = 0; index < batch.size(); ++index) {
        if (isAnswered[index]) continue;
        engine::Log::Warning("leaderboard request " + batch[index].id + " (" + batch[index].requestType +
                             ") got no answer");
        Call(batch[index], ErrorNode(), true);
    }
}

}  // namespace

VantoroApi* VantoroApi::instance = nullptr;

// An empty address selects the leaderboard address of the current server.
VantoroApi::VantoroApi(engine::IHttp& httpClient, std::string address)
    : url(address.empty() ? ServerAddress::Current().LeaderboardUrl() : std::move(address)), http(httpClient) {}

VantoroApi::~VantoroApi() {
    if (instance == this) instance = nullptr;
}

// The first instance to wake stays, along with its queue, across scene loads. A later one destroys
// its own node and returns before it can replace the pointer.
void VantoroApi::Awake() {
    if (instance != nullptr && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetNode());
}

void VantoroApi::OnDestroy() {
    // A duplicate removed by Awake comes through here too and must leave the surviving instance's
    // pointer alone.
    if (instance == this) instance = nullptr;
}

std::string VantoroApi::GetPlayerId() {
    // Empty while there is no GameHelper, so requests queued that early carry an empty user id.
    return GameHelper::instance ? GameHelper::instance->deviceUdid : std::string();
}

std::string VantoroApi::GetCountryCode() { return GameData::Instance().countryCode; }

std::string VantoroApi::GetVersion() { return engine::AppVersion(); }

std::string VantoroApi::GetPackageName() { return "ANDROID_" + engine::PackageId(); }

// Numbers travel as text in the requests, while the rows of an answer must hold real integers.
// Coins, country and metadata are read now, so the request describes the profile at the time of
// the call, not when the batch leaves.
void VantoroApi::UpdateLeaderboardSystem(int type, const std::string& leaderboardId, int stars, Callback callback) {
    ordered_json data;
    data[protocol::kRequestType] = protocol::kUpdateLeaderboard;
    data[protocol::kType] = TypeText(type);
    data[protocol::kUserId] = GetPlayerId();
    data[protocol::kAmount] = std::to_string(stars);
    data[protocol::kSecondaryAmount] = std::to_string(GameData::Instance().coins);
    data[protocol::kCountry] = GetCountryCode();
    data[protocol::kMetadata] = Metadata();
    data[protocol::kLeaderboardId] = leaderboardId;
    CommonRequest(std::move(data), std::move(callback));
}

void VantoroApi::GetGlobalLeaderboard(int type, Callback callback) {
    ordered_json data;
    data[protocol::kRequestType] = protocol::kGetLeaderboard;
    data[protocol::kType] = TypeText(type);
    data[protocol::kUserId] = GetPlayerId();
    CommonRequest(std::move(data), std::move(callback));
}

// Differs from the global request in its type and in carrying the player's country.
void VantoroApi::GetLocalLeaderboard(int type, Callback callback) {
    ordered_json data;
    data[protocol::kRequestType] = protocol::kGetLocalLeaderboard;
    data[protocol::kType] = TypeText(type);
    data[protocol::kUserId] = GetPlayerId();
    data[protocol::kCountry] = GetCountryCode();
    CommonRequest(std::move(data), std::move(callback));
}

// Carries no user: it asks about the leaderboard id itself. The answer is held to the same rules
// as that of an update.
void VantoroApi::GetCurrentLeaderboardId(int type, const std::string& leaderboardId, Callback callback) {
    ordered_json data;
    data[protocol::kRequestType] = protocol::kGetLeaderboardId;
    data[protocol::kType] = TypeText(type);
    data[protocol::kLeaderboardId] = leaderboardId;
    CommonRequest(std::move(data), std::move(callback));
}

void VantoroApi::CommonRequest(ordered_json data, Callback callback) {
    // Numbers keep rising across batches, so a batch does not hold the same id twice, which Finish
    // relies on to find the right callback.
    const std::int32_t id = requestid++;
    // ordered_json leaves an existing key where it is when it is assigned again, so an id already
    // in the data has to be erased to move to the end.
    data.erase(protocol::kId);  // the id goes last
    data[protocol::kId] = std::to_string(id);
    requests.push_back(Request{.data = std::move(data), .on_finish = std::move(callback), .id = id});
}

// The delay keeps running down while the queue is empty, so after a quiet spell a new request
// leaves at the next Update. Requests beyond the batch limit stay in order and wait for another
// interval.
void VantoroApi::Update(double deltaTime) {
    delay -= static_cast<float>(deltaTime);
    if (delay > 0 || requests.empty()) return;
    delay = static_cast<float>(kBatchIntervalSeconds);
    const auto count = static_cast<std::ptrdiff_t>(std::min(requests.size(), kMaxBatchRequests));
    std::vector<Request> batch(std::make_move_iterator(requests.begin()),
                               std::make_move_iterator(requests.begin() + count));
    // Drops the entries whose contents were just moved into the batch, before anything can read
    // them again.
    requests.erase(requests.begin(), requests.begin() + count);
    Upload(std::move(batch));
}

// The player id and country in the envelope are read at sending time, so they can be newer than
// those inside the queued requests.
void VantoroApi::Upload(std::vector<Request> batch) {
    ordered_json body;
    body[protocol::kPackageName] = GetPackageName();
    body[protocol::kVersion] = GetVersion();
    body[protocol::kPlayerId] = GetPlayerId();
    body[protocol::kUserType] = protocol::kUserTypeRegular;
    body[protocol::kCountryCode] = GetCountryCode();
    // This reference points into `body`. Adding another key to the body after this line could move
    // its members and leave the reference dangling, so the list has to be the last key.
    ordered_json& list = body[protocol::kRequests] = ordered_json::array();
    std::vector<Pending> pending;
    pending.reserve(batch.size());
    for (Request& request : batch) {
        // The id and type are copied out before the data is moved into the body below; afterwards
        // they could no longer be read from the request.
        pending.push_back(Pending{.id = request.data[protocol::kId].get<std::string>(),
                                  .requestType = RequestType(request.data),
                                  .callback = std::move(request.on_finish)});
        list.push_back(std::move(request.data));
    }
    // The completion needs only the batch's callbacks, never the client.
    http.Post(url, JsonText(body), "Content-Type: application/json", kTimeoutSeconds,
              [pending = std::move(pending)](engine::HttpResult result) { Finish(pending, result); });
}

}  // namespace game
