#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/AddressLimiter.h"
#include "server/BatchHandler.h"
#include "server/Clock.h"
#include "server/Config.h"
#include "server/CountryTable.h"
#include "server/HttpListener.h"
#include "server/HouseAds.h"
#include "server/HttpService.h"
#include "server/Leaderboards.h"
#include "server/Metrics.h"
#include "server/PictureStore.h"
#include "server/PushQueue.h"
#include "server/Storage.h"

namespace server {

// The HTTP surface of brevanta-server: the batch endpoint, the time, the
// documents, the pictures, the country lookup, the studio's endpoints, health
// and metrics. Owns nothing but the wiring; the parts it calls do the work, and
// the listener carries the requests.
class HttpServer : public HttpService {
public:
    HttpServer(const ServerConfig& config, Storage& storage);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Reads the secrets and tables, loads the boards and serves until Stop. False (logged) on a failed start.
    bool Run();
    void Stop();

    std::variant<HttpReply, std::size_t> CheckHead(const HttpRequest& head) override;
    void Handle(const HttpRequest& request, Answer answer, const Offload& offload) override;

private:
    // The route of a request other than a batch and its answer; nullopt route when nothing serves the path.
    std::pair<std::optional<Route>, HttpReply> Serve(const HttpRequest& request);
    // The counters, and the gauges read from the database.
    std::string MetricsText();
    bool IsStudio(const HttpRequest& request) const;
    // The refusal (401/403) unless the request carries the studio token.
    std::optional<HttpReply> RequireStudio(const HttpRequest& request) const;
    HttpReply GetDocument(const HttpRequest& request, const std::string& collection, const std::string& id);
    HttpReply PutDocument(const HttpRequest& request, const std::string& collection, const std::string& id);
    HttpReply PutMessage(const HttpRequest& request, const std::string& id);
    HttpReply ListDocuments(const HttpRequest& request, const std::string& collection);
    HttpReply GetPicture(const HttpRequest& request, const std::string& name);
    HttpReply PutPicture(const HttpRequest& request, const std::string& name);
    HttpReply Country(const HttpRequest& request);
    HttpReply StudioPeriods(const HttpRequest& request);
    HttpReply StudioLeaderboard(const HttpRequest& request);
    HttpReply StudioFlagged(const HttpRequest& request);

    ServerConfig config;
    Storage& storage;
    Clock clock;
    Metrics metrics;
    Leaderboards leaderboards;
    BatchHandler batches;
    PictureStore pictures;
    PushQueue push;
    HouseAds houseAds;
    AddressLimiter messageLimiter;
    std::optional<std::string> studioToken;
    std::optional<std::string> countryKey;
    CountryTable countries;
    HttpListener listener;
};

}  // namespace server
