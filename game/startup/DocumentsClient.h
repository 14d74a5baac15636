#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Http.h"

namespace game {

// The one client of the studio server's document API (`documents/{collection}/{id}` under the
// base address). Requests go through the HTTP worker; every result arrives on the main thread.
class DocumentsClient {
public:
    static constexpr double kTimeoutSeconds = 10;

    enum class Status {
        Found,     // `document` holds the map
        Missing,   // the server holds no such document
        Faulted,   // no answer, an error status, or an answer that is not a JSON map
        Canceled,  // the request was cancelled first
    };
    struct Result {
        Status status = Status::Faulted;
        nlohmann::json document;
        // What went wrong, for the log.
        std::string error;
    };
    using Done = std::function<void(Result)>;

    // `http` must outlive the client; `baseUrl` ends in "/".
    DocumentsClient(engine::IHttp& http, std::string baseUrl);

    void Get(std::string_view collection, std::string_view id, Done done);
    // Replaces the document; the result carries no document.
    void Put(std::string_view collection, std::string_view id, const nlohmann::json& document, Done done);

    // Collections and ids are plain names (letters, digits, '_', '-'), so they cannot change the path.
    static bool IsValidName(std::string_view name);
    // The result of one GET answer.
    static Result FromAnswer(const engine::HttpResult& answer, std::string_view what);

private:
    std::optional<std::string> Url(std::string_view collection, std::string_view id, Done& done) const;

    engine::IHttp& http;
    std::string baseUrl;
};

}  // namespace game
