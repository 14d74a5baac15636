/*
 * Answers the push endpoints in JSON, for games that identify themselves by a token and for the
 * studio that queues gifts. Handle picks the endpoint from the method and path, and each endpoint
 * checks the whole body before it touches storage, so a malformed request changes nothing. A
 * queued message waits in storage, is read by a fetch and goes away through an acknowledgement.
 * The object holds nothing but the storage reference, and a storage failure becomes a 503.
 */
#include "server/PushQueue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/JsonLimits.h"
#include "server/Log.h"

namespace server {
namespace {

using nlohmann::json;

HttpReply Answer(int status, const json& body) {
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8, where dump's default
    // handler would throw.
    return HttpReply{status, body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json"};
}

HttpReply Error(int status, const std::string& message) { return Answer(status, json{{"error", message}}); }

HttpReply Unavailable() { return Error(503, "the database is unavailable"); }

// The request's JSON object, or nothing when the body is not one.
std::optional<json> Body(const HttpRequest& request) {
    json body = JsonLimits::Parse(request.body);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

// The body's "token" when it holds a valid one.
std::optional<std::string> TokenOf(const json& body) {
    const auto token = body.find("token");
    // The order matters: the end iterator may not be dereferenced, and get_ref throws on a value
    // that is not a string.
    if (token == body.end() || !token->is_string() || !PushQueue::IsValidToken(token->get_ref<const std::string&>()))
        return std::nullopt;
    return token->get<std::string>();
}

}  // namespace

PushQueue::PushQueue(Storage& storage_) : storage(storage_) {}

bool PushQueue::IsValidToken(std::string_view token) {
    return token.size() == 32 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

HttpReply PushQueue::Handle(const HttpRequest& request, bool fromStudio, std::int64_t now) {
    // "/push/fetch" leaves "fetch". The path must start with kPrefix: substr throws when the path
    // is shorter than that.
    const std::string_view name = std::string_view(request.path).substr(kPrefix.size());
    if (request.method == "POST" && name == "register") return Register(request, now);
    if (request.method == "POST" && name == "fetch") return Fetch(request);
    if (request.method == "POST" && name == "ack") return Acknowledge(request);
    if (request.method == "PUT" && name == "messages") {
        // The transport refuses a studio write without the token from its head already.
        if (!fromStudio) return Error(401, "missing or wrong studio token");
        return Queue(request, now);
    }
    return Error(404, "no such endpoint");
}

HttpReply PushQueue::Register(const HttpRequest& request, std::int64_t now) {
    const auto body = Body(request);
    const auto token = body ? TokenOf(*body) : std::nullopt;
    if (!token) return Error(400, "a registration is {\"token\": 32 lower-case hexadecimal digits}");
    if (!storage.RegisterPushToken(*token, now)) return Unavailable();
    return HttpReply{204, "", "application/json"};
}

HttpReply PushQueue::Fetch(const HttpRequest& request) {
    const auto body = Body(request);
    const auto token = body ? TokenOf(*body) : std::nullopt;
    if (!token) return Error(400, "a fetch is {\"token\": 32 lower-case hexadecimal digits}");
    // Removal is left to Acknowledge, so a game that loses this answer can fetch the same messages
    // again.
    const auto pending = storage.PendingPushes(*token, kMaxFetched);
    if (!pending) return Unavailable();
    json messages = json::array();
    for (const PushMessage& message : *pending) {
        // The payload of a push message: string values, the amount in decimal.
        messages.push_back({{"id", message.id}, {"type", message.type}, {"data", std::to_string(message.amount)}});
    }
    return Answer(200, json{{"messages", std::move(messages)}});
}

HttpReply PushQueue::Acknowledge(const HttpRequest& request) {
    const auto body = Body(request);
    const auto token = body ? TokenOf(*body) : std::nullopt;
    const auto ids = body ? body->find("ids") : json::const_iterator{};
    // Without a body the token is empty too, so the && stops before end() is called on a body that
    // is not there.
    bool valid = token && ids != body->end() && ids->is_array() && ids->size() <= kMaxAcknowledged;
    std::vector<std::int64_t> numbers;
    if (valid) {
        // One bad id refuses the whole list, since nothing goes to storage until each id has
        // passed.
        for (const json& id : *ids) {
            if (!id.is_number_integer()) {
                valid = false;
                break;
            }
            numbers.push_back(id.get<std::int64_t>());
        }
    }
    if (!valid) {
        return Error(400, "an acknowledgement is {\"token\", \"ids\": at most " + std::to_string(kMaxAcknowledged) +
                              " whole numbers}");
    }
    // An empty list is valid and succeeds without a storage call.
    if (!numbers.empty() && !storage.RemovePushes(*token, numbers)) return Unavailable();
    return HttpReply{204, "", "application/json"};
}

HttpReply PushQueue::Queue(const HttpRequest& request, std::int64_t now) {
    const auto body = Body(request);
    const std::string usage =
        "a push is {\"type\": \"coins\" or \"hints\", \"amount\": 1 to " + std::to_string(kMaxAmount) +
        ", and \"to\": a token or \"all\": true}";
    if (!body) return Error(400, usage);
    const auto type = body->find("type");
    const auto amount = body->find("amount");
    const auto to = body->find("to");
    const auto all = body->find("all");
    const bool typeOk = type != body->end() && (*type == "coins" || *type == "hints");
    // An unsigned value past the signed 64-bit range turns negative in the conversion and fails
    // the lower bound: 18446744073709551615 reads as -1.
    const bool amountOk = amount != body->end() && amount->is_number_integer() &&
                          amount->get<std::int64_t>() >= 1 && amount->get<std::int64_t>() <= kMaxAmount;
    const bool toAll = all != body->end() && all->is_boolean() && all->get<bool>();
    const bool toOne = to != body->end() && to->is_string() && IsValidToken(to->get_ref<const std::string&>());
    // One target has to be named. Neither or both make toAll equal toOne, and "all": true is
    // refused even beside a malformed "to". "all": false beside a valid token passes.
    if (!typeOk || !amountOk || toAll == toOne || (toAll && to != body->end())) return Error(400, usage);
    const std::optional<std::string> token = toOne ? std::optional(to->get<std::string>()) : std::nullopt;
    const auto queued = storage.QueuePush(token, type->get<std::string>(), amount->get<std::int64_t>(), now);
    if (!queued) return Unavailable();
    // Zero is an error for a single token only; a push to all that reaches no one answers 200 with
    // "queued" 0.
    if (toOne && *queued == 0) return Error(404, "no game registered that token");
    Log::Info("queued " + std::to_string(*queued) + " push message(s): " + std::to_string(amount->get<std::int64_t>()) +
              " " + type->get<std::string>());
    return Answer(200, json{{"queued", *queued}});
}

}  // namespace server
