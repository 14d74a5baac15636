#include "server/HttpServer.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>

#include "server/Log.h"
#include "server/Periods.h"
#include "server/Secrets.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::string_view kMessagesCollection = "WriteToUs";
constexpr std::size_t kMaxPayloadBytes = 32 * 1024 * 1024;

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

void Reply(httplib::Response& response, int status, const std::string& body, const char* type = "application/json") {
    response.status = status;
    response.set_content(body, type);
}

void Error(httplib::Response& response, int status, const std::string& message) {
    Reply(response, status, Dump(json{{"error", message}}));
}

// A caller's text as it may appear in the log: one line, bounded.
std::string Printable(std::string_view text) {
    std::string line;
    for (char c : text.substr(0, 100)) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return text.size() > 100 ? line + "..." : line;
}

bool IsValidKey(std::string_view key, std::size_t maxBytes) {
    if (key.empty() || key.size() > maxBytes) return false;
    for (char c : key) {
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!safe) return false;
    }
    return true;
}

std::optional<protocol::LeaderboardType> ParseType(const std::string& text) {
    for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
        if (text == std::to_string(static_cast<int>(type)) || text == Periods::TypeName(type)) return type;
    }
    return std::nullopt;
}

std::optional<std::size_t> ParseCount(const std::string& text, std::size_t fallback, std::size_t maximum) {
    if (text.empty()) return fallback;
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > maximum) return std::nullopt;
    return value;
}

}  // namespace

HttpServer::HttpServer(const ServerConfig& config_, Storage& storage_)
    : config(config_),
      storage(storage_),
      clock(config_.clockFile, config_.clockOffset),
      leaderboards(storage_, RaiseLimit{config_.maxRaisePerMinute}, config_.pollMilliseconds, config_.rankUrl),
      batches(leaderboards, metrics, BatchHandler::Limits{config_.leaderboardLimit, config_.maxAmount}),
      pictures(config_.imagesDir),
      messageLimiter(config_.messagesPerMinute),
      http(std::make_unique<httplib::Server>()) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Run() {
    if (config.tokenFile) {
        studioToken = Secrets::ReadFile(*config.tokenFile);
        if (!studioToken) return false;
    } else {
        Log::Warning("no --token-file: the studio endpoints and document writes are refused");
    }
    if (config.countryKeyFile) {
        countryKey = Secrets::ReadFile(*config.countryKeyFile);
        if (!countryKey) return false;
    } else {
        Log::Warning("no --country-key-file: the country endpoint answers with an error");
    }
    if (config.countryTable) {
        auto table = CountryTable::Load(*config.countryTable);
        if (!table) return false;
        countries = std::move(*table);
    }
    countries.SetLoopbackDefault(config.countryDefault);
    if (!leaderboards.Start(clock.Now())) {
        Log::Error("cannot load the leaderboards from the database");
        return false;
    }

    std::size_t threads = std::max<std::size_t>(config.threads, 1);
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http->set_keep_alive_max_count(1000000);
    http->set_keep_alive_timeout(5);
    // Answers are small; waiting to coalesce them only adds latency.
    http->set_tcp_nodelay(true);
    http->set_payload_max_length(kMaxPayloadBytes);
    // Address reuse for a quick restart, but no port sharing: a second server on
    // a port in use must fail, not silently take half of the traffic.
    http->set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    Routes();

    int port = config.listenPort;
    if (port == 0) {
        port = http->bind_to_any_port(config.listenHost);
    } else if (!http->bind_to_port(config.listenHost, port)) {
        port = -1;
    }
    if (port <= 0) {
        Log::Error("cannot listen on " + config.listenHost + ":" + std::to_string(config.listenPort));
        return false;
    }
    if (config.portFile) {
        std::ofstream(*config.portFile) << port << "\n";
    }
    Log::Info("listening on " + config.listenHost + ":" + std::to_string(port));
    bool served = http->listen_after_bind();
    leaderboards.Stop();
    return served;
}

void HttpServer::Stop() {
    if (http) http->stop();
}

bool HttpServer::IsStudio(const httplib::Request& request) const {
    if (!studioToken) return false;
    return Secrets::Equal(Secrets::BearerToken(request.get_header_value("Authorization")), *studioToken);
}

bool HttpServer::RequireStudio(const httplib::Request& request, httplib::Response& response) const {
    if (!studioToken) {
        Error(response, 403, "studio endpoints are off: the server has no token");
        return false;
    }
    if (!IsStudio(request)) {
        Log::Warning("refused a studio request from " + request.remote_addr + ": missing or wrong token");
        Error(response, 401, "missing or wrong studio token");
        return false;
    }
    return true;
}

void HttpServer::Routes() {
    // Refuse an oversized or unauthorised body from its headers, before it is read into memory.
    http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        std::size_t length = 0;
        const std::string declared = request.get_header_value("Content-Length");
        std::from_chars(declared.data(), declared.data() + declared.size(), length);
        bool isMessage = request.path.starts_with("/documents/WriteToUs/");
        if (request.method == "POST" && request.path == "/" && length > BatchHandler::kMaxBodyBytes) {
            Log::Warning("batch refused: body over 64 KiB");
            Error(response, 400, "body over 64 KiB");
        } else if (request.method == "PUT" && isMessage && length > config.maxMessageBytes) {
            Error(response, 413, "the message is too long");
        } else if (request.method == "PUT" && !isMessage && !RequireStudio(request, response)) {
            // RequireStudio has answered.
        } else {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        return httplib::Server::HandlerResponse::Handled;
    });

    // Every handler is timed and counted under its route.
    auto timed = [this](Route route, auto handler) {
        return [this, route, handler](const httplib::Request& request, httplib::Response& response) {
            auto start = std::chrono::steady_clock::now();
            handler(request, response);
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            metrics.ObserveHttp(route, response.status, elapsed.count());
        };
    };

    http->Post("/", timed(Route::Batch, [this](const httplib::Request& request, httplib::Response& response) {
        HttpReply reply = batches.Handle(request.body, clock.Now());
        Reply(response, reply.status, reply.body, reply.contentType.c_str());
    }));
    http->Get("/get_time", timed(Route::Time, [this](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200, std::to_string(clock.Now()), "text/plain");
    }));
    http->Get("/healthz", timed(Route::Health, [](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200, "ok\n", "text/plain");
    }));
    http->Get("/metrics", timed(Route::Metrics, [this](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200, metrics.Render(), "text/plain; version=0.0.4");
    }));
    http->Get(R"(/documents/([^/]+)/([^/]+))",
              timed(Route::DocumentGet, [this](const httplib::Request& q, httplib::Response& r) { GetDocument(q, r); }));
    http->Put(R"(/documents/([^/]+)/([^/]+))",
              timed(Route::DocumentPut, [this](const httplib::Request& q, httplib::Response& r) { PutDocument(q, r); }));
    http->Get(R"(/documents/([^/]+))",
              timed(Route::DocumentList, [this](const httplib::Request& q, httplib::Response& r) { ListDocuments(q, r); }));
    http->Get(R"(/images/(.+))", timed(Route::ImageGet, [this](const httplib::Request& request, httplib::Response& response) {
        const std::string& name = request.matches[1];
        if (!PictureStore::IsValidName(name)) {
            Log::Warning("refused the picture name \"" + Printable(name) + "\" from " + request.remote_addr);
            Error(response, 400, "invalid picture name");
            return;
        }
        auto bytes = pictures.Read(name);
        if (!bytes) {
            Error(response, 404, "no such picture");
            return;
        }
        Reply(response, 200, *bytes, PictureStore::ContentType(name).c_str());
    }));
    http->Put(R"(/images/(.+))", timed(Route::ImagePut, [this](const httplib::Request& request, httplib::Response& response) {
        if (!RequireStudio(request, response)) return;
        const std::string& name = request.matches[1];
        if (!PictureStore::IsValidName(name)) {
            Log::Warning("refused the picture name \"" + Printable(name) + "\" from " + request.remote_addr);
            Error(response, 400, "invalid picture name");
            return;
        }
        if (!pictures.Write(name, request.body)) {
            Error(response, 500, "the picture could not be stored");
            return;
        }
        response.status = 204;
    }));
    auto country = timed(Route::Country, [this](const httplib::Request& q, httplib::Response& r) { Country(q, r); });
    http->Get("/country/", country);
    http->Get("/country", country);
    http->Get("/studio/periods", timed(Route::Studio, [this](const httplib::Request& request, httplib::Response& response) {
        if (!RequireStudio(request, response)) return;
        json periods = json::object();
        std::int64_t now = clock.Now();
        for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
            periods[std::to_string(static_cast<int>(type))] = Periods::CurrentId(type, now);
        }
        Reply(response, 200, Dump(periods));
    }));
    http->Get("/studio/leaderboard",
              timed(Route::Studio, [this](const httplib::Request& q, httplib::Response& r) { StudioLeaderboard(q, r); }));
    http->Get("/studio/flagged",
              timed(Route::Studio, [this](const httplib::Request& q, httplib::Response& r) { StudioFlagged(q, r); }));
}

void HttpServer::GetDocument(const httplib::Request& request, httplib::Response& response) {
    const std::string& collection = request.matches[1];
    const std::string& id = request.matches[2];
    if (!IsValidKey(collection, 64) || !IsValidKey(id, 128)) {
        Error(response, 400, "invalid collection or document id");
        return;
    }
    std::optional<std::optional<std::string>> body;
    if (collection == kMessagesCollection) {
        // Players' messages are for the studio's eyes only.
        if (!RequireStudio(request, response)) return;
        body = storage.GetMessage(id);
    } else {
        body = storage.GetDocument(collection, id);
    }
    if (!body) {
        Error(response, 503, "the database is unavailable");
    } else if (!*body) {
        Error(response, 404, "no such document");
    } else {
        Reply(response, 200, **body);
    }
}

void HttpServer::PutDocument(const httplib::Request& request, httplib::Response& response) {
    const std::string& collection = request.matches[1];
    const std::string& id = request.matches[2];
    if (!IsValidKey(collection, 64) || !IsValidKey(id, 128)) {
        Error(response, 400, "invalid collection or document id");
        return;
    }
    if (collection == kMessagesCollection) {
        PutMessage(id, request, response);
        return;
    }
    if (!RequireStudio(request, response)) return;
    json document = json::parse(request.body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Error(response, 400, "a document is a JSON object");
        return;
    }
    if (!storage.PutDocument(collection, id, Dump(document), clock.Now())) {
        Error(response, 503, "the database is unavailable");
        return;
    }
    Log::Info("document " + collection + "/" + id + " replaced");
    response.status = 204;
}

void HttpServer::PutMessage(const std::string& id, const httplib::Request& request, httplib::Response& response) {
    if (request.body.size() > config.maxMessageBytes) {
        Error(response, 413, "the message is too long");
        return;
    }
    json message = json::parse(request.body, nullptr, false);
    bool valid = !message.is_discarded() && message.is_object() && message.size() == 3;
    for (const char* key : {"Language", "Database", "Text"}) {
        valid = valid && message.contains(key) && message[key].is_string();
    }
    if (!valid) {
        Error(response, 400, "a message has exactly the text fields Language, Database and Text");
        return;
    }
    std::int64_t now = clock.Now();
    if (!messageLimiter.Allow(request.remote_addr, now)) {
        Log::Warning("too many messages from " + request.remote_addr + "; refused");
        Error(response, 429, "too many messages; try again later");
        return;
    }
    if (!storage.AddMessage(id, Dump(message), now)) {
        Error(response, 503, "the database is unavailable");
        return;
    }
    response.status = 204;
}

void HttpServer::ListDocuments(const httplib::Request& request, httplib::Response& response) {
    if (!RequireStudio(request, response)) return;
    const std::string& collection = request.matches[1];
    if (!IsValidKey(collection, 64)) {
        Error(response, 400, "invalid collection");
        return;
    }
    auto documents = collection == kMessagesCollection ? storage.ListMessages() : storage.ListDocuments(collection);
    if (!documents) {
        Error(response, 503, "the database is unavailable");
        return;
    }
    json list = json::array();
    for (const StoredDocument& document : *documents) {
        json body = json::parse(document.body, nullptr, false);
        list.push_back({{"id", document.id}, {"document", body.is_discarded() ? json::object() : body},
                        {"received", document.received}});
    }
    Reply(response, 200, Dump(list));
}

void HttpServer::Country(const httplib::Request& request, httplib::Response& response) {
    if (!countryKey) {
        Reply(response, 503, "country lookup is not configured", "text/plain");
        return;
    }
    if (!Secrets::Equal(request.get_param_value("key"), *countryKey)) {
        Log::Warning("refused a country lookup from " + request.remote_addr + ": wrong key");
        Reply(response, 403, "wrong key", "text/plain");
        return;
    }
    std::string code = countries.Lookup(request.remote_addr);
    if (code.empty()) {
        // An empty body: the game keeps its placeholder and asks again next time.
        Reply(response, 404, "", "text/plain");
        return;
    }
    Reply(response, 200, code, "text/plain");
}

void HttpServer::StudioLeaderboard(const httplib::Request& request, httplib::Response& response) {
    if (!RequireStudio(request, response)) return;
    auto type = ParseType(request.get_param_value("type"));
    if (!type) {
        Error(response, 400, "type is 16, 17, 18, allTime, week or month");
        return;
    }
    std::int64_t now = clock.Now();
    std::string period = request.has_param("period") ? request.get_param_value("period") : Periods::CurrentId(*type, now);
    std::string country = request.get_param_value("country");
    auto limit = ParseCount(request.get_param_value("limit"), 100, 100000);
    if (!limit || period.empty() || period.size() > 32 || (!country.empty() && country.size() != 2)) {
        Error(response, 400, "invalid period, country or limit");
        return;
    }
    auto ranked = leaderboards.Read(*type, period, country, *limit, "", now);
    if (!ranked) {
        Error(response, 503, "the database is unavailable");
        return;
    }
    json rows = json::array();
    std::int64_t rank = 0;
    for (const ScoreRow& row : ranked->rows) {
        rows.push_back({{"rank", rank++}, {"userId", row.userId}, {"amount", row.amount},
                        {"country", row.country}, {"metadata", row.metadata}});
    }
    Reply(response, 200, Dump(json{{"leaderboardId", period}, {"rows", std::move(rows)}}));
}

void HttpServer::StudioFlagged(const httplib::Request& request, httplib::Response& response) {
    if (!RequireStudio(request, response)) return;
    auto limit = ParseCount(request.get_param_value("limit"), 100, 100000);
    if (!limit) {
        Error(response, 400, "invalid limit");
        return;
    }
    auto flagged = storage.Flagged(*limit);
    if (!flagged) {
        Error(response, 503, "the database is unavailable");
        return;
    }
    json list = json::array();
    for (const FlaggedReport& report : *flagged) {
        list.push_back({{"type", std::to_string(static_cast<int>(report.type))},
                        {"leaderboardId", report.period},
                        {"userId", report.userId},
                        {"amount", report.amount},
                        {"previousAmount", report.previousAmount},
                        {"previousAt", report.previousAt},
                        {"country", report.country},
                        {"metadata", report.metadata},
                        {"received", report.received},
                        {"stored", report.stored}});
    }
    Reply(response, 200, Dump(list));
}

}  // namespace server
