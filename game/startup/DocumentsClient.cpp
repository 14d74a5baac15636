/*
 * Reads and writes JSON documents over HTTP and reports each outcome as a Result. Get and Put both
 * get their address from Url, which checks the names first; a refused name is answered there and
 * no request is sent. FromAnswer sorts the answers to Get, while Put maps its own because it does
 * not read the body.
 */
#include "game/startup/DocumentsClient.h"

#include "engine/core/FrameLoop.h"
#include "game/state/OutsideJson.h"

namespace game {

DocumentsClient::DocumentsClient(engine::IHttp& client, std::string base) : http(client), baseUrl(std::move(base)) {}

bool DocumentsClient::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain) return false;
    }
    return true;
}

// `done` is moved from only on refusal. A caller that receives an address still owns its callback;
// one that receives nothing must return without calling it.
std::optional<std::string> DocumentsClient::Url(std::string_view collection, std::string_view id, Done& done) const {
    if (IsValidName(collection) && IsValidName(id))
        return baseUrl + "documents/" + std::string(collection) + "/" + std::string(id);
    // Answered like every other result: later, on the main thread.
    engine::WaitFrameFunction([done = std::move(done)] {
        done({Status::Faulted, nullptr, "a document name that is not a plain name was refused"});
    });
    return std::nullopt;
}

DocumentsClient::Result DocumentsClient::FromAnswer(const engine::HttpResult& answer, std::string_view what) {
    if (answer.error == engine::HttpError::Cancelled) return {Status::Canceled, nullptr, answer.message};
    // Split off before the general failure, so callers can tell an absent document from an outage.
    if (!answer.ok && answer.status == 404) return {Status::Missing, nullptr, std::string(what) + " does not exist"};
    if (!answer.ok) return {Status::Faulted, nullptr, answer.message};
    auto document = OutsideJson::Parse(answer.body, what);
    // Valid JSON such as a list or a number is refused as well, so Found from here carries a map.
    if (!document || !document->is_object())
        return {Status::Faulted, nullptr, std::string(what) + " is not a JSON map"};
    return {Status::Found, std::move(*document), {}};
}

void DocumentsClient::Get(std::string_view collection, std::string_view id, Done done) {
    const auto url = Url(collection, id, done);
    if (!url) return;
    // Built as an owned string, since the views may be gone when the answer arrives.
    std::string what = "the document " + std::string(collection) + "/" + std::string(id);
    http.Get(*url, kTimeoutSeconds, [done = std::move(done), what = std::move(what)](engine::HttpResult answer) {
        done(FromAnswer(answer, what));
    });
}

void DocumentsClient::Put(std::string_view collection, std::string_view id, const nlohmann::json& document,
                          Done done) {
    const auto url = Url(collection, id, done);
    if (!url) return;
    // By default dump throws on invalid UTF-8; with `replace` the bad bytes become replacement
    // characters and the request still goes out.
    http.Put(*url, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
             "Content-Type: application/json", kTimeoutSeconds, [done = std::move(done)](engine::HttpResult answer) {
                 if (answer.ok) return done({Status::Found, nullptr, {}});
                 // A 404 is Faulted here, not Missing as for Get.
                 done({answer.error == engine::HttpError::Cancelled ? Status::Canceled : Status::Faulted, nullptr,
                       answer.message});
             });
}

}  // namespace game
