#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Http.h"
#include "engine/scene/Component.h"
#include "protocol/LeaderboardProtocol.h"

namespace game {

// The one client of the studio's leaderboard server. Callers queue requests with a callback; at most once a second
// everything queued leaves as one POST, and each element of the answer array goes to the callback of the request
// with the same id. Every callback runs exactly once, on the main thread: with its element (error flag = the
// element has "errorId"), or with the JSON string "error" and the flag set when its batch failed or its answer is
// missing. Put it on a node of the boot scene; a second one destroys its own node.
class VantoroApi : public engine::Component {
public:
    static constexpr double kBatchIntervalSeconds = 1;
    static constexpr double kTimeoutSeconds = 10;
    // The server refuses a larger batch as a whole; the rest waits for the next one.
    static constexpr std::size_t kMaxBatchRequests = 50;
    // The metadata keeps its optional keys while the texts of all its values add up to this.
    static constexpr std::size_t kMaxMetadataTextLength = 94;

    using Callback = std::function<void(const nlohmann::json& node, bool isError)>;

    struct Request {
        nlohmann::ordered_json data;
        Callback on_finish;
        std::int32_t id = 0;
    };

    // `http` must outlive every batch; an empty `url` means the leaderboard address of the run (--server,
    // BREVANTA_SERVER).
    explicit VantoroApi(engine::IHttp& http, std::string url = {});
    ~VantoroApi() override;

    // The live client, or null before the boot scene has placed one.
    static VantoroApi* instance;
    static VantoroApi* Get() { return instance; }

    void UpdateLeaderboardSystem(int type, const std::string& leaderboardId, int stars, Callback callback);
    void GetGlobalLeaderboard(int type, Callback callback);
    void GetLocalLeaderboard(int type, Callback callback);
    void GetCurrentLeaderboardId(int type, const std::string& leaderboardId, Callback callback);
    // Gives `data` the next id (as its last key, decimal text) and queues it.
    void CommonRequest(nlohmann::ordered_json data, Callback callback);

    // The identity sent with every batch: the device id (from GameHelper), the profile's country, the app's version
    // and "ANDROID_" + its package identifier.
    static std::string GetPlayerId();
    static std::string GetCountryCode();
    static std::string GetVersion();
    static std::string GetPackageName();

    // Requests queued since the last batch, oldest first.
    std::vector<Request> requests;
    // Until the next batch may leave; goes below 0 while nothing is queued.
    float delay = 0;
    // The id of the next request; never reset while the client lives.
    std::int32_t requestid = 0;
    // Every batch is posted to exactly this address.
    std::string url;

protected:
    void Awake() override;
    void Update(double deltaTime) override;
    void OnDestroy() override;

private:
    void Upload(std::vector<Request> batch);

    engine::IHttp& http;
};

}  // namespace game
