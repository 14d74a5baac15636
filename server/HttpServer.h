#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/AddressLimiter.h"
#include "server/BatchHandler.h"
#include "server/Clock.h"
#include "server/Config.h"
#include "server/CountryTable.h"
#include "server/Leaderboards.h"
#include "server/Metrics.h"
#include "server/PictureStore.h"
#include "server/Storage.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace server {

// The HTTP surface of brevanta-server: the batch endpoint, the time, the
// documents, the pictures, the country lookup, the studio's endpoints, health
// and metrics. Owns nothing but the wiring; the parts it calls do the work.
class HttpServer {
public:
    HttpServer(const ServerConfig& config, Storage& storage);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Reads the secrets and tables, loads the boards and serves until Stop. False (logged) on a failed start.
    bool Run();
    void Stop();

private:
    void Routes();
    bool IsStudio(const httplib::Request& request) const;
    // Refuses (401/403) and returns false unless the request carries the studio token.
    bool RequireStudio(const httplib::Request& request, httplib::Response& response) const;
    void GetDocument(const httplib::Request& request, httplib::Response& response);
    void PutDocument(const httplib::Request& request, httplib::Response& response);
    void PutMessage(const std::string& id, const httplib::Request& request, httplib::Response& response);
    void ListDocuments(const httplib::Request& request, httplib::Response& response);
    void Country(const httplib::Request& request, httplib::Response& response);
    void StudioLeaderboard(const httplib::Request& request, httplib::Response& response);
    void StudioFlagged(const httplib::Request& request, httplib::Response& response);

    ServerConfig config;
    Storage& storage;
    Clock clock;
    Metrics metrics;
    Leaderboards leaderboards;
    BatchHandler batches;
    PictureStore pictures;
    AddressLimiter messageLimiter;
    std::optional<std::string> studioToken;
    std::optional<std::string> countryKey;
    CountryTable countries;
    std::unique_ptr<httplib::Server> http;
};

}  // namespace server
