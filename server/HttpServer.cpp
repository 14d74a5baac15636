/*
 * Answers the HTTP endpoints of a game's backend: score batches, documents and player messages,
 * pictures, ads, country lookup and studio reports. Run loads secrets and tables, starts the
 * leaderboards, binds the port and then blocks in the listener until Stop. For a request,
 * CheckHead bounds the body from the head, Handle decides whether the work stays on the calling
 * thread or is offloaded, and Serve matches method and path to a handler. Offloaded handlers can
 * run at the same time on several workers and share the storage, the clock and the message
 * limiter.
 */
#include "server/HttpServer.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/JsonLimits.h"
#include "server/Log.h"
#include "server/Periods.h"
#include "server/Secrets.h"

namespace server {
namespace {

using nlohmann::json;

// Reading, writing and listing branch on this name, because messages have their own storage calls
// and access rules. CheckHead spells the same name out in its path test, so the two must change
// together.
constexpr std::string_view kMessagesCollection = "WriteToUs";
constexpr std::string_view kDocumentsPrefix = "/documents/";
constexpr std::string_view kImagesPrefix = "/images/";
constexpr std::string_view kAdClipsPrefix = "/ads/clips/";
constexpr std::size_t kMaxPayloadBytes = 32 * 1024 * 1024;
// Requests that carry nothing still get a bound on what they may send.
constexpr std::size_t kMaxOtherBodyBytes = 64 * 1024;

// Writes compact JSON on one line. The replace handler puts U+FFFD in place of invalid UTF-8,
// where the library's default would throw in the middle of a request.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

HttpReply Reply(int status, std::string body, const char* type = "application/json") {
    return HttpReply{status, std::move(body), type};
}

HttpReply Error(int status, const std::string& message) { return Reply(status, Dump(json{{"error", message}})); }

// A caller's text as it may appear in the log: one line, bounded.
std::string Printable(std::string_view text) {
    std::string line;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // compare below 0x20 and turn into "?".
    for (char c : text.substr(0, 100)) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return text.size() > 100 ? line + "..." : line;
}

// The bound counts bytes, and an empty key fails. A key that passes holds no slash, dot, space or
// control character.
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

// Empty text, which is also what an absent parameter gives, yields the fallback. Anything else
// must be a whole number from 1 to maximum: with 100000 as the maximum, "50" gives 50, while "0",
// "100001", "5x" and "-1" give nullopt.
std::optional<std::size_t> ParseCount(const std::string& text, std::size_t fallback, std::size_t maximum) {
    if (text.empty()) return fallback;
    std::size_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > maximum) return std::nullopt;
    return value;
}

// A missing, malformed or overflowing length gives nullopt. The number must fill the whole header
// value, so "12, 12" is refused although it starts with digits.
std::optional<std::size_t> DeclaredLength(const HttpRequest& head) {
    const std::string declared = head.Header("Content-Length");
    std::size_t length = 0;
    auto [end, error] = std::from_chars(declared.data(), declared.data() + declared.size(), length);
    if (declared.empty() || error != std::errc() || end != declared.data() + declared.size()) return std::nullopt;
    return length;
}

// "/documents/a/b" under "/documents/": {"a", "b"}; empty parts are kept so that they fail to match.
std::vector<std::string> Parts(std::string_view rest) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = rest.find('/', start);
        parts.emplace_back(rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        // The last part has no slash after it, so there is one part more than there are slashes:
        // "a/" gives {"a", ""}, and empty text gives one empty part.
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

// Members are built in the order the class declares them, not in the order written here, which
// matters for those handed to others, such as pictures to houseAds. The listener receives *this
// before the server is complete; its constructor just keeps the reference, and requests are taken
// from Run onwards.
HttpServer::HttpServer(const ServerConfig& config_, Storage& storage_)
    : config(config_),
      storage(storage_),
      clock(config_.clockFile, config_.clockOffset),
      leaderboards(storage_, RaiseLimit{config_.maxRaisePerMinute}, config_.pollMilliseconds, config_.rankUrl),
      batches(leaderboards, metrics, BatchHandler::Limits{config_.leaderboardLimit, config_.maxAmount, config_.reportsPerMinute,
                                                          config_.newPlayersPerMinute}),
      pictures(config_.imagesDir),
      push(storage_),
      houseAds(storage_, pictures),
      messageLimiter(config_.messagesPerMinute),
      listener(config_.http, *this) {}

HttpServer::~HttpServer() { Stop(); }

// Blocks the calling thread until Stop. A token or key file that is configured but cannot be read
// ends the start with false, while one that is not configured turns its endpoints off with a
// warning. The port opens after the leaderboards have started, so no request meets them before
// they are loaded.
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
    // Must follow the assignment above, which replaces the table object as a whole; a default set
    // earlier would be set on the old one.
    countries.SetLoopbackDefault(config.countryDefault);
    if (!leaderboards.Start(clock.Now())) {
        Log::Error("cannot load the leaderboards from the database");
        return false;
    }
    auto port = listener.Bind(config.listenHost, config.listenPort);
    if (!port) {
        Log::Error("cannot listen on " + config.listenHost + ":" + std::to_string(config.listenPort));
        // The leaderboards are already running here, so this failure has to stop them. The earlier
        // exits come before Start or after it failed.
        leaderboards.Stop();
        return false;
    }
    if (config.portFile) {
        // Writes the port really bound, which differs from the configured one when that is 0 and
        // the system picks. Whoever waits for this file finds the port already listening.
        std::ofstream(*config.portFile) << *port << "\n";
    }
    Log::Info("listening on " + config.listenHost + ":" + std::to_string(*port) + " with " +
              std::to_string(config.http.threads) + " threads");
    listener.Run();
    leaderboards.Stop();
    Log::FlushSuppressed();
    return true;
}

// Tells the event loops and workers to stop without waiting for them. Run, on its own thread, then
// joins the loop threads, stops the leaderboards and returns true.
void HttpServer::Stop() { listener.Stop(); }

// A plain yes or no without a log line, for callers that treat both answers as normal. With no
// token configured nobody counts as the studio, whatever the request carries.
bool HttpServer::IsStudio(const HttpRequest& request) const {
    if (!studioToken) return false;
    return Secrets::Equal(Secrets::BearerToken(request.Header("Authorization")), *studioToken);
}

// nullopt lets the caller go on; a value is the refusal to send. 403 means that no token would
// help, as none is configured, and 401 that this request's token is missing or wrong.
std::optional<HttpReply> HttpServer::RequireStudio(const HttpRequest& request) const {
    if (!studioToken) return Error(403, "studio endpoints are off: the server has no token");
    if (!IsStudio(request)) {
        Log::Throttled("studio_token", "refused a studio request from " + request.remoteAddress +
                                           ": missing or wrong token");
        return Error(401, "missing or wrong studio token");
    }
    return std::nullopt;
}

// Refuse an oversized or unauthorised body from its head, before it is read into memory.
std::variant<HttpReply, std::size_t> HttpServer::CheckHead(const HttpRequest& head) {
    // A missing or malformed length counts as 0 and passes the checks below, so the number
    // returned still has to bound the body as it arrives.
    std::size_t declared = DeclaredLength(head).value_or(0);
    bool isMessage = head.path.starts_with("/documents/WriteToUs/");
    if (head.method == "POST" && head.path == "/") {
        if (declared > BatchHandler::kMaxBodyBytes) {
            Log::Throttled("batch_refused", "batch refused: body over 64 KiB");
            return Error(400, "body over 64 KiB");
        }
        return BatchHandler::kMaxBodyBytes;
    }
    // Tested before the general PUT because players send messages without the studio token; in the
    // other order RequireStudio would refuse them.
    if (head.method == "PUT" && isMessage) {
        if (declared > config.maxMessageBytes) return Error(413, "the message is too long");
        return config.maxMessageBytes;
    }
    if (head.method == "PUT") {
        // Without this, a caller with no token could have up to 32 MiB read before being refused.
        // The document, picture and ad handlers check the token again for themselves.
        if (auto refusal = RequireStudio(head)) return *refusal;
        return kMaxPayloadBytes;
    }
    return kMaxOtherBodyBytes;
}

// Every served request is timed and counted under its route.
void HttpServer::Handle(const HttpRequest& request, Answer answer, const Offload& offload) {
    // Wraps the answer so that whichever thread finishes also records the time. The clock starts
    // here, so the wait for a worker is included. A reply with no route is sent but not counted.
    auto timed = [this, start = std::chrono::steady_clock::now(), answer = std::move(answer)](
                     std::optional<Route> route, HttpReply reply) {
        if (route) {
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            metrics.ObserveHttp(*route, reply.status, elapsed.count());
        }
        answer(std::move(reply));
    };
    if (request.method == "POST" && request.path == "/") {
        // Batches bypass Serve: their handler gets a callback and the offload function, so it can
        // reply later, which a plain return value would not allow.
        batches.Handle(request.body, clock.Now(), request.remoteAddress,
                       [timed](HttpReply reply) { timed(Route::Batch, std::move(reply)); }, offload);
        return;
    }
    // Answers from memory go out at once; the rest may wait for the database or the disk.
    const std::string& path = request.path;
    // Only the path is tested, so a POST to /get_time also stays on this thread and gets its 404
    // from Serve. /metrics is not listed because its text includes a count asked of the storage.
    if (path == "/get_time" || path == "/healthz" || path == "/country/" || path == "/country") {
        auto [route, reply] = Serve(request);
        timed(route, std::move(reply));
        return;
    }
    // The job holds the request by reference, so the caller must keep it alive until the answer is
    // given; timed is copied in, with its start time and answer.
    offload([this, &request, timed] {
        auto [route, reply] = Serve(request);
        timed(route, std::move(reply));
    });
}

std::string HttpServer::MetricsText() {
    std::string text = metrics.Render();
    // When the storage gives no count the gauge is left out, so a scrape sees it missing instead
    // of a false 0.
    if (auto unfolded = storage.UnfoldedReports()) {
        text += "# HELP brevanta_reports_unfolded Answered reports not yet applied to the boards' table.\n"
                "# TYPE brevanta_reports_unfolded gauge\n"
                "brevanta_reports_unfolded " + std::to_string(*unfolded) + "\n";
    }
    return text;
}

// The first match wins. Outside the push paths, a known path with the wrong method falls through
// to 404, except "/", which gets 405. A null route keeps the reply out of the metrics.
std::pair<std::optional<Route>, HttpReply> HttpServer::Serve(const HttpRequest& request) {
    const std::string& method = request.method;
    const std::string& path = request.path;
    // HEAD is answered as GET is; the transport leaves the body out.
    bool get = method == "GET" || method == "HEAD";
    if (get && path == "/get_time") return {Route::Time, Reply(200, std::to_string(clock.Now()), "text/plain")};
    if (get && path == "/healthz") return {Route::Health, Reply(200, "ok\n", "text/plain")};
    if (get && path == "/metrics") return {Route::Metrics, Reply(200, MetricsText(), "text/plain; version=0.0.4")};
    if (get && (path == "/country/" || path == "/country")) return {Route::Country, Country(request)};
    if (get && path == "/studio/periods") return {Route::Studio, StudioPeriods(request)};
    if (get && path == "/studio/leaderboard") return {Route::Studio, StudioLeaderboard(request)};
    if (get && path == "/studio/flagged") return {Route::Studio, StudioFlagged(request)};
    if (get && path == "/ads/list") return {Route::Ads, houseAds.List()};
    if (get && path.starts_with(kAdClipsPrefix)) return {Route::Ads, houseAds.Clip(path.substr(kAdClipsPrefix.size()))};
    if (method == "PUT" && path == "/ads/inventory") {
        if (auto refusal = RequireStudio(request)) return {Route::Ads, *refusal};
        return {Route::Ads, houseAds.Publish(request.body, clock.Now())};
    }
    if (path.starts_with(kDocumentsPrefix)) {
        // One part lists a collection, two name a document. "/documents/a/" gives "a" and "",
        // which fits neither case and ends in 404, as three parts do. The path is already decoded,
        // so an escaped slash splits as well.
        auto parts = Parts(std::string_view(path).substr(kDocumentsPrefix.size()));
        if (get && parts.size() == 1 && !parts[0].empty()) return {Route::DocumentList, ListDocuments(request, parts[0])};
        if (parts.size() == 2 && !parts[0].empty() && !parts[1].empty()) {
            if (get) return {Route::DocumentGet, GetDocument(request, parts[0], parts[1])};
            if (method == "PUT") return {Route::DocumentPut, PutDocument(request, parts[0], parts[1])};
        }
    }
    // The studio check is passed on as a flag, not enforced here, so the queue decides what each
    // caller may do. It also receives every method under its prefix.
    if (path.starts_with(PushQueue::kPrefix)) return {Route::Push, push.Handle(request, IsStudio(request), clock.Now())};
    if (path.starts_with(kImagesPrefix) && path.size() > kImagesPrefix.size()) {
        std::string name = path.substr(kImagesPrefix.size());
        if (get) return {Route::ImageGet, GetPicture(request, name)};
        if (method == "PUT") return {Route::ImagePut, PutPicture(request, name)};
    }
    if (path == "/") {
        // A POST to "/" does not get this far, because Handle gives it to the batch handler. HTTP
        // requires a 405 to name the allowed methods in Allow.
        HttpReply refusal = Error(405, "the batch endpoint takes POST");
        refusal.headers.emplace_back("Allow", "POST");
        return {std::nullopt, refusal};
    }
    return {std::nullopt, Error(404, "no such endpoint")};
}

HttpReply HttpServer::GetDocument(const HttpRequest& request, const std::string& collection, const std::string& id) {
    if (!IsValidKey(collection, 64) || !IsValidKey(id, 128)) return Error(400, "invalid collection or document id");
    // The outer optional is empty when the database failed, the inner one when it answered but
    // holds no such document. They become 503 and 404, so a caller can tell a fault from an
    // absence.
    std::optional<std::optional<std::string>> body;
    if (collection == kMessagesCollection) {
        // Players' messages are for the studio's eyes only.
        if (auto refusal = RequireStudio(request)) return *refusal;
        body = storage.GetMessage(id);
    } else {
        body = storage.GetDocument(collection, id);
    }
    if (!body) return Error(503, "the database is unavailable");
    if (!*body) return Error(404, "no such document");
    return Reply(200, **body);
}

HttpReply HttpServer::PutDocument(const HttpRequest& request, const std::string& collection, const std::string& id) {
    if (!IsValidKey(collection, 64) || !IsValidKey(id, 128)) return Error(400, "invalid collection or document id");
    // Branches off before the studio check, since players write messages without a token;
    // PutMessage applies its own size, shape and rate limits instead.
    if (collection == kMessagesCollection) return PutMessage(request, id);
    if (auto refusal = RequireStudio(request)) return *refusal;
    json document = JsonLimits::Parse(request.body);
    if (document.is_discarded() || !document.is_object()) {
        return Error(400, "a document is a JSON object nested at most " + std::to_string(JsonLimits::kMaxDepth) +
                              " deep");
    }
    // Stores the object written out anew, not the bytes received, so extra spacing is gone and a
    // repeated key is kept once.
    if (!storage.PutDocument(collection, id, Dump(document), clock.Now())) {
        return Error(503, "the database is unavailable");
    }
    Log::Info("document " + collection + "/" + id + " replaced");
    return Reply(204, "");
}

HttpReply HttpServer::PutMessage(const HttpRequest& request, const std::string& id) {
    // Measures the body itself; CheckHead could judge only the declared length.
    if (request.body.size() > config.maxMessageBytes) return Error(413, "the message is too long");
    json message = JsonLimits::Parse(request.body);
    // Three members in total and the three names below leave no room for extra fields. Once valid
    // is false the && chain stops, so message[key] is not reached for an absent key, where it
    // would insert a null.
    bool valid = !message.is_discarded() && message.is_object() && message.size() == 3;
    for (const char* key : {"Language", "Database", "Text"}) {
        valid = valid && message.contains(key) && message[key].is_string();
    }
    if (!valid) return Error(400, "a message has exactly the text fields Language, Database and Text");
    std::int64_t now = clock.Now();
    // Comes after the shape check, so a malformed message does not use up the sender's allowance.
    if (!messageLimiter.Allow(request.remoteAddress, now)) {
        Log::Throttled("messages_limited", "too many messages from " + request.remoteAddress + "; refused");
        return Error(429, "too many messages; try again later");
    }
    if (!storage.AddMessage(id, Dump(message), now)) return Error(503, "the database is unavailable");
    return Reply(204, "");
}

HttpReply HttpServer::ListDocuments(const HttpRequest& request, const std::string& collection) {
    if (auto refusal = RequireStudio(request)) return *refusal;
    if (!IsValidKey(collection, 64)) return Error(400, "invalid collection");
    auto documents = collection == kMessagesCollection ? storage.ListMessages() : storage.ListDocuments(collection);
    if (!documents) return Error(503, "the database is unavailable");
    json list = json::array();
    for (const StoredDocument& document : *documents) {
        // Bodies are parsed so that they appear in the list as nested objects, not as quoted
        // strings. One unreadable body becomes {} and a log line instead of failing the whole
        // list.
        json body = JsonLimits::Parse(document.body);
        if (body.is_discarded()) {
            Log::Throttled("stored_document", "document " + collection + "/" + Printable(document.id) +
                                                  " is not JSON within the depth limit; listed as {}");
        }
        list.push_back({{"id", document.id}, {"document", body.is_discarded() ? json::object() : body},
                        {"received", document.received}});
    }
    return Reply(200, Dump(list));
}

HttpReply HttpServer::GetPicture(const HttpRequest& request, const std::string& name) {
    if (!PictureStore::IsValidName(name)) {
        // The name has been percent-decoded, so "%0A" is a real line break by now; Printable keeps
        // it from splitting the log entry.
        Log::Throttled("picture_name", "refused the picture name \"" + Printable(name) + "\" from " +
                                           request.remoteAddress);
        return Error(400, "invalid picture name");
    }
    auto bytes = pictures.Read(name);
    if (!bytes) return Error(404, "no such picture");
    // Reply copies the type into the reply's own string, so the pointer need last no longer than
    // this statement.
    return Reply(200, std::move(*bytes), PictureStore::ContentType(name).c_str());
}

HttpReply HttpServer::PutPicture(const HttpRequest& request, const std::string& name) {
    if (auto refusal = RequireStudio(request)) return *refusal;
    if (!PictureStore::IsValidName(name)) {
        Log::Throttled("picture_name", "refused the picture name \"" + Printable(name) + "\" from " +
                                           request.remoteAddress);
        return Error(400, "invalid picture name");
    }
    if (!pictures.Write(name, request.body)) return Error(500, "the picture could not be stored");
    return Reply(204, "");
}

// Replies in plain text, errors included, unlike the JSON errors elsewhere. The address looked up
// is the request's own remoteAddress; no parameter can name another.
HttpReply HttpServer::Country(const HttpRequest& request) {
    if (!countryKey) return Reply(503, "country lookup is not configured", "text/plain");
    if (!Secrets::Equal(request.Param("key"), *countryKey)) {
        Log::Throttled("country_key", "refused a country lookup from " + request.remoteAddress + ": wrong key");
        return Reply(403, "wrong key", "text/plain");
    }
    std::string code = countries.Lookup(request.remoteAddress);
    // An empty body: the game keeps its placeholder and asks again next time.
    if (code.empty()) return Reply(404, "", "text/plain");
    return Reply(200, code, "text/plain");
}

HttpReply HttpServer::StudioPeriods(const HttpRequest& request) {
    if (auto refusal = RequireStudio(request)) return *refusal;
    json periods = json::object();
    // One clock reading serves all types, so a period ending during the loop cannot mix ids from
    // two moments.
    std::int64_t now = clock.Now();
    for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
        periods[std::to_string(static_cast<int>(type))] = Periods::CurrentId(type, now);
    }
    return Reply(200, Dump(periods));
}

HttpReply HttpServer::StudioLeaderboard(const HttpRequest& request) {
    if (auto refusal = RequireStudio(request)) return *refusal;
    auto type = ParseType(request.Param("type"));
    if (!type) return Error(400, "type is 16, 17, 18, allTime, week or month");
    std::int64_t now = clock.Now();
    // An absent period means the current one, but "period=" with nothing after it stays empty and
    // is refused below, which is why HasParam is asked.
    std::string period = request.HasParam("period") ? request.Param("period") : Periods::CurrentId(*type, now);
    std::string country = request.Param("country");
    // No limit means 100 rows, and 100000 is the most. Together with the next test, "limit=0" or
    // "country=USA" gives 400, while leaving the country out is allowed.
    auto limit = ParseCount(request.Param("limit"), 100, 100000);
    if (!limit || period.empty() || period.size() > 32 || (!country.empty() && country.size() != 2)) {
        return Error(400, "invalid period, country or limit");
    }
    auto ranked = leaderboards.Read(*type, period, country, *limit, "", now);
    if (!ranked) return Error(503, "the database is unavailable");
    json rows = json::array();
    // Ranks start at 0 and count the rows of this answer in the order Read returned them: the
    // first row gets 0, the second 1.
    std::int64_t rank = 0;
    for (const ScoreRow& row : ranked->rows) {
        rows.push_back({{"rank", rank++}, {"userId", row.userId}, {"amount", row.amount},
                        {"country", row.country}, {"metadata", row.metadata}});
    }
    return Reply(200, Dump(json{{"leaderboardId", period}, {"rows", std::move(rows)}}));
}

HttpReply HttpServer::StudioFlagged(const HttpRequest& request) {
    if (auto refusal = RequireStudio(request)) return *refusal;
    auto limit = ParseCount(request.Param("limit"), 100, 100000);
    if (!limit) return Error(400, "invalid limit");
    auto flagged = storage.Flagged(*limit);
    if (!flagged) return Error(503, "the database is unavailable");
    json list = json::array();
    for (const FlaggedReport& report : *flagged) {
        // The type goes out as its number in text, a form that the type parameter of
        // /studio/leaderboard accepts back.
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
    return Reply(200, Dump(list));
}

}  // namespace server
