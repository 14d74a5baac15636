/*
 * Answers a body of leaderboard requests with one JSON array. Run, called by Handle directly or
 * through the offload, parses the body, turns each request into an Item and gathers the updates to
 * store into one list of reports. Compose then walks the Items in order and writes their elements,
 * reading the leaderboards as it goes. A bad field spoils only its own Item, while a body that is
 * no batch ends in a 400. The limiters are shared by all batches but the parser belongs to its
 * thread, so what is needed after parsing is copied into Items and reports.
 */
#include "server/BatchHandler.h"

#include <algorithm>
#include <charconv>
#include <future>
#include <nlohmann/json.hpp>
#include <limits>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include <simdjson.h>

#include "protocol/LeaderboardProtocol.h"
#include "server/BoundedParser.h"
#include "server/JsonLimits.h"
#include "server/Log.h"
#include "server/Periods.h"
#include "server/RowsJson.h"

namespace server {
namespace {

using nlohmann::json;

// Invalid doubles as the failed state: Fail sets it, and the field checks in Run test the kind
// first, so a failed request skips the checks that remain.
enum class Kind { Invalid, Update, World, Local, IdCheck };

}  // namespace

// One request of a batch, as read.
struct BatchHandler::Item {
    std::string id;
    Kind kind = Kind::Invalid;
    std::string requestType;
    // Empty unless reading the request failed. Errors found later, while storing or reading the
    // leaderboard, are added in Compose and not kept here.
    std::string errorId;
    std::string errorMessage;
    protocol::LeaderboardType type = protocol::LeaderboardType::AllTime;
    std::string userId;
    std::string country;
    // The id the client sent, read for Update and IdCheck alone; currentId is the one the server
    // works out for the same type, and Compose compares the two.
    std::string leaderboardId;
    std::string currentId;
    std::size_t report = 0;  // index into the batch's reports, for a stored update
};

namespace {

// A batch is read in place by a parser each thread keeps, rather than built into
// a tree of its own: the answer needs a few fields of each request.
using Object = simdjson::dom::object;

std::optional<std::string_view> Text(const Object& object, std::string_view key) {
    // The view points into the parser's memory, so a caller that keeps the text past the thread's
    // next parse has to copy it. A value that is no string counts as absent.
    std::string_view text;
    if (object.at_key(key).get(text) != simdjson::SUCCESS) return std::nullopt;
    return text;
}

// The client sends numbers as decimal text; a plain JSON integer is taken too.
std::optional<std::int64_t> Integer(const Object& object, std::string_view key) {
    simdjson::dom::element found;
    if (object.at_key(key).get(found) != simdjson::SUCCESS) return std::nullopt;
    std::int64_t value = 0;
    if (found.get(value) == simdjson::SUCCESS) return value;
    std::string_view text;
    if (found.get(text) != simdjson::SUCCESS) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" gives 12, while "12a" stops early, "" has no digits
    // and a value beyond 64 bits sets the error, so these give nullopt.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The id travels as text; a number is answered as its text.
std::optional<std::string> RequestId(const Object& request) {
    simdjson::dom::element found;
    if (request.at_key(protocol::kId).get(found) != simdjson::SUCCESS) return std::nullopt;
    std::string_view text;
    if (found.get(text) == simdjson::SUCCESS) return std::string(text);
    std::int64_t signedValue = 0;
    if (found.get(signedValue) == simdjson::SUCCESS) return std::to_string(signedValue);
    // Reached by integers above the signed 64-bit maximum. They still get an id here, so that Run
    // can answer them with an error instead of skipping them; a fraction, a bool or null gives
    // nullopt.
    std::uint64_t unsignedValue = 0;
    if (found.get(unsignedValue) == simdjson::SUCCESS) return std::to_string(unsignedValue);
    return std::nullopt;
}

// The client counts its ids in 32 bits; a number past that is no id it sent.
bool IsOutOf32Bits(std::string_view id) {
    std::string_view digits = id.starts_with('-') ? id.substr(1) : id;
    // Text that is not a plain decimal number is left alone and passes as an id. Of the numbers,
    // "2147483647" passes and "2147483648" does not; one too long even for 64 bits is caught by
    // the error below.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    return error != std::errc() || value > std::numeric_limits<std::int32_t>::max() ||
           value < std::numeric_limits<std::int32_t>::min();
}

std::optional<std::string> CountryCode(const Object& object, std::string_view key) {
    auto found = Text(object, key);
    if (!found || found->size() != 2) return std::nullopt;
    std::string text(*found);
    // Letters are raised to upper case before the range check, so "us" becomes "US", while "u1" is
    // refused.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
    }
    return text;
}

// The body parsed by this thread's parser; it stays readable until the thread's next batch.
simdjson::error_code ParseBatch(std::string_view body, simdjson::dom::element& batch) {
    // Built on the thread's first batch and then reused with its buffers. Because the next batch
    // on this thread overwrites the document, nothing handed to a later callback may point into
    // it.
    thread_local BoundedParser parser(BatchHandler::kMaxBodyBytes);
    return parser.Parse(body, batch);
}

void Fail(BatchHandler::Item& parsed, std::string errorId, std::string message) {
    // Also clears a kind that was already recognized, which is what makes Compose answer with the
    // error instead of serving the request.
    parsed.kind = Kind::Invalid;
    parsed.errorId = std::move(errorId);
    parsed.errorMessage = std::move(message);
}

void FailField(BatchHandler::Item& parsed, std::string_view field) {
    Fail(parsed, "invalid_field", "missing or invalid field \"" + std::string(field) + "\"");
}

// A read's element, written around the prepared rows rather than parsed into a tree
// and out again, and sent with them where they lie; the keys in the order every
// other element's have.
void AppendRead(HttpReply& out, const std::string& id, const std::string& leaderboardId, const RankedTop& top) {
    std::string& text = out.body;
    text += R"({"data":{")";
    text += protocol::kLeaderboardId;
    text += R"(":)";
    AppendJsonString(text, leaderboardId);
    text += R"(,")";
    text += protocol::kResult;
    text += R"(":)";
    // The rows are not copied into the body; this notes the offset at which they belong. The
    // offset stays right because the body only grows at its end, so nothing may be inserted before
    // it afterwards.
    out.shared.emplace_back(text.size(), top.rowsJson);
    text += R"(,")";
    text += protocol::kUserResult;
    text += R"(":)";
    text += std::to_string(top.userRank);
    text += R"(},")";
    text += protocol::kId;
    text += R"(":)";
    AppendJsonString(text, id);
    text += '}';
}

// Any other element, its keys in the order every element's have; an empty part is left out.
void AppendElement(std::string& text, const std::string& id, std::string_view leaderboardId, std::string_view message,
                   std::string_view errorId) {
    // Keys are written as they are, since they are protocol constants that need no escaping;
    // values can hold text from the client and go through AppendJsonString.
    auto field = [&text](std::string_view key, std::string_view value) {
        text += '"';
        text += key;
        text += R"(":)";
        AppendJsonString(text, value);
    };
    text += R"({")";
    text += protocol::kData;
    text += R"(":{)";
    if (!leaderboardId.empty()) field(protocol::kLeaderboardId, leaderboardId);
    // The comma belongs between two parts only. With a message alone the element reads
    // {"data":{"message":"stored"},"id":"3"}, and with neither part data is an empty object.
    if (!leaderboardId.empty() && !message.empty()) text += ',';
    if (!message.empty()) field(protocol::kMessage, message);
    text += '}';
    if (!errorId.empty()) {
        text += ',';
        field(protocol::kErrorId, errorId);
    }
    text += ',';
    field(protocol::kId, id);
    text += '}';
}

}  // namespace

BatchHandler::BatchHandler(Leaderboards& leaderboards_, Metrics& metrics_, Limits limits_)
    : leaderboards(leaderboards_),
      metrics(metrics_),
      limits(limits_),
      reportLimiter(limits_.reportsPerMinute),
      newPlayerLimiter(limits_.newPlayersPerMinute) {}

std::string BatchHandler::CallerLimit(std::string_view caller, protocol::LeaderboardType type,
                                      const std::string& userId, std::map<std::string, std::string>& newPlayerChecks,
                                      std::int64_t now) {
    if (caller.empty() || caller == "127.0.0.1" || caller == "::1") return {};
    std::string address(caller);
    // Spent for each report, before the player is looked at, so a report refused below for its new
    // player has still used one of the address's events.
    if (!reportLimiter.Allow(address, now)) {
        Log::Throttled("reports_limited", "batch: too many reports from " + address + "; refused");
        return "too_many_reports";
    }
    // One answer per player and batch, so that a refused new id cannot slip in with its next report.
    auto [check, first] = newPlayerChecks.try_emplace(userId);
    // A later report of the same player gets the first one's answer, be it empty or a refusal, and
    // does not spend a second new-player event.
    if (!first) return check->second;
    // A player with no all-time row and none in this list is a new id, which costs memory in every list.
    auto isNew = [&](protocol::LeaderboardType board) {
        // Only the player's rank matters here, hence the row limit of 0. A failed read counts as
        // not new, so trouble with the storage does not use up the new-player allowance.
        auto known = leaderboards.Read(board, Periods::CurrentId(board, now), "", 0, userId, now);
        return known && known->userRank < 0;
    };
    // The order matters: Allow spends an event, so it comes last and runs only when both lists
    // lack the player.
    if (isNew(protocol::LeaderboardType::AllTime) && isNew(type) && !newPlayerLimiter.Allow(address, now)) {
        Log::Throttled("new_players_limited", "batch: too many new player ids from " + address + "; refused");
        check->second = "too_many_new_players";
    }
    return check->second;
}

void BatchHandler::Handle(std::string_view body, std::int64_t now, std::string_view caller, Answer done,
                          const Offload& offload) {
    if (leaderboards.AnswersWithoutWaiting(now)) {
        Run(body, now, caller, std::move(done));
        return;
    }
    // The lambda holds views of the body and caller, not copies, and a pointer to this handler, so
    // all three must last until the work has run. It is mutable so that done can be moved out.
    offload([this, body, now, caller, done = std::move(done)]() mutable { Run(body, now, caller, std::move(done)); });
}

HttpReply BatchHandler::Handle(std::string_view body, std::int64_t now, std::string_view caller) {
    std::promise<HttpReply> reply;
    // The offload given here runs the work at once on this thread. The answer may still come from
    // the thread that commits the reports, which is why the result is waited for through a future.
    Handle(body, now, caller, [&reply](HttpReply answer) { reply.set_value(std::move(answer)); },
           [](const std::function<void()>& work) { work(); });
    HttpReply answer = reply.get_future().get();
    // Text() has to come before the clear, as it needs the shared rows to build the single text.
    answer.body = answer.Text();
    answer.shared.clear();
    return answer;
}

void BatchHandler::Run(std::string_view body, std::int64_t now, std::string_view caller, Answer done) {
    auto refuse = [&done](std::string why) {
        Log::Throttled("batch_refused", "batch refused: " + why);
        done(HttpReply{400, json{{"error", why}}.dump()});
    };
    // Checked before parsing, so an oversized body costs no copy and no parse.
    if (body.size() > kMaxBodyBytes) return refuse("body over 64 KiB");
    simdjson::dom::element batch;
    Object root;
    if (ParseBatch(body, batch) != simdjson::SUCCESS ||
        batch.get(root) != simdjson::SUCCESS) {
        return refuse("body is not a JSON object nested at most " + std::to_string(JsonLimits::kMaxDepth) + " deep");
    }
    simdjson::dom::array requests;
    if (root.at_key(protocol::kRequests).get(requests) != simdjson::SUCCESS) return refuse("no \"requests\" array");
    if (requests.size() > kMaxRequests) return refuse("more than 50 requests");

    std::vector<Item> parsed;
    std::vector<ScoreReport> reports;
    std::map<std::string, std::string> newPlayerChecks;
    std::size_t skipped = 0;
    for (simdjson::dom::element element : requests) {
        Item item;
        Object request;
        // An element whose id matches nothing would fail the client's whole batch.
        auto id = element.get(request) == simdjson::SUCCESS ? RequestId(request) : std::nullopt;
        if (!id) {
            // No element is written for this one, so the answer can be shorter than the list of
            // requests; the client has to match elements by id and not by position.
            ++skipped;
            continue;
        }
        item.id = *id;
        auto requestType = Text(request, protocol::kRequestType);
        item.requestType = requestType.value_or("");
        if (!requestType) {
            FailField(item, protocol::kRequestType);
        } else if (*requestType == protocol::kUpdateLeaderboard) {
            item.kind = Kind::Update;
        } else if (*requestType == protocol::kGetLeaderboard) {
            item.kind = Kind::World;
        } else if (*requestType == protocol::kGetLocalLeaderboard) {
            item.kind = Kind::Local;
        } else if (*requestType == protocol::kGetLeaderboardId) {
            item.kind = Kind::IdCheck;
        } else {
            Fail(item, "unknown_request_type", "unknown requestType \"" + std::string(*requestType) + "\"");
        }

        // Runs after the type is recognized, so this error replaces an unknown_request_type one.
        // From here on the first failure is the one that is answered.
        if (IsOutOf32Bits(item.id)) {
            Fail(item, "invalid_field", "the id is not a 32-bit number");
        }
        if (item.kind != Kind::Invalid) {
            auto typeNumber = Integer(request, protocol::kType);
            auto type = typeNumber ? protocol::LeaderboardTypeFromNumber(*typeNumber) : std::nullopt;
            if (!type) {
                FailField(item, protocol::kType);
            } else {
                item.type = *type;
                // The same now serves the whole batch, here and in Compose, so a period that ends
                // while the batch is being handled cannot split its requests between two periods.
                item.currentId = Periods::CurrentId(*type, now);
            }
        }
        if (item.kind == Kind::Update || item.kind == Kind::World || item.kind == Kind::Local) {
            auto userId = Text(request, protocol::kUserId);
            if (!userId || userId->empty() || userId->size() > kMaxUserIdBytes) {
                FailField(item, protocol::kUserId);
            } else {
                item.userId = *userId;
            }
        }
        // World reads need no country, and Compose passes an empty one for them.
        if (item.kind == Kind::Update || item.kind == Kind::Local) {
            auto country = CountryCode(request, protocol::kCountry);
            if (!country) {
                FailField(item, protocol::kCountry);
            } else {
                item.country = *country;
            }
        }
        if (item.kind == Kind::Update || item.kind == Kind::IdCheck) {
            auto leaderboardId = Text(request, protocol::kLeaderboardId);
            if (!leaderboardId) {
                FailField(item, protocol::kLeaderboardId);
            } else {
                item.leaderboardId = *leaderboardId;
            }
        }
        if (item.kind == Kind::Update) {
            ScoreReport report;
            auto amount = Integer(request, protocol::kAmount);
            auto metadata = Text(request, protocol::kMetadata);
            // Told apart from a bad value on purpose: a missing secondary amount is stored as 0,
            // while one that is present but unreadable fails the request.
            bool hasSecondary = request.at_key(protocol::kSecondaryAmount).error() != simdjson::NO_SUCH_FIELD;
            auto secondary = Integer(request, protocol::kSecondaryAmount);
            if (!amount || *amount < 0 || *amount > limits.maxAmount) {
                FailField(item, protocol::kAmount);
            } else if (hasSecondary && !secondary) {
                FailField(item, protocol::kSecondaryAmount);
            } else if (!metadata || metadata->size() > kMaxMetadataBytes) {
                FailField(item, protocol::kMetadata);
            } else if (!JsonLimits::IsObject(*metadata)) {
                // Every client parses other players' metadata; keep it a JSON object.
                FailField(item, protocol::kMetadata);
            } else if (std::string limited = CallerLimit(caller, item.type, item.userId, newPlayerChecks, now);
                       !limited.empty()) {
                // CallerLimit is the last check, so malformed reports spend nothing from the
                // allowances. Its result serves as the errorId.
                Fail(item, limited, "too many reports or new players from this address; try again later");
            } else if (item.leaderboardId == item.currentId) {
                // Only a report for the current period is queued. One with another id remains an
                // Update without a report, and Compose answers it with the current id.
                report.type = item.type;
                report.period = item.currentId;
                report.userId = item.userId;
                report.amount = *amount;
                report.secondaryAmount = secondary.value_or(0);
                report.country = item.country;
                report.metadata = *metadata;
                // Taken before the push, so it is the index the report is about to get; Compose
                // looks up the stored result with it.
                item.report = reports.size();
                reports.push_back(std::move(report));
            }
        }
        // Failed requests are kept too, so each gets its element in the order of the requests.
        parsed.push_back(std::move(item));
    }

    if (skipped > 0) {
        Log::Throttled("batch_skipped", "batch: " + std::to_string(skipped) +
                                            " requests without an id cannot be answered; skipped");
    }

    // Writes first, in one transaction, so that reads of the same batch see them.
    if (reports.empty()) {
        done(Compose(parsed, std::nullopt, now));
        return;
    }
    // The callback may run on another thread after Run has returned, so it owns the Items and done
    // and refers to neither the body nor the parsed document.
    leaderboards.Report(std::move(reports), now,
                        [this, parsed = std::move(parsed), now, done = std::move(done)](auto stored) {
                            done(Compose(parsed, stored, now));
                        });
}

HttpReply BatchHandler::Compose(const std::vector<Item>& parsed,
                                const std::optional<std::vector<ReportResult>>& stored, std::int64_t now) {
    HttpReply reply;
    std::string& answer = reply.body;
    answer = "[";
    for (const Item& item : parsed) {
        // Anything past the opening bracket means an element has been written, so a comma is due.
        if (answer.size() > 1) answer += ',';
        std::string_view leaderboardId;
        std::string_view message;
        std::string_view errorId = item.errorId;
        std::string_view errorMessage = item.errorMessage;
        if (item.kind == Kind::Update || item.kind == Kind::IdCheck) {
            // Must come before the lookup in stored: an update with an old id was never queued,
            // and its report index is still the default 0, which would point at another request's
            // result. This answer carries no errorId.
            if (item.leaderboardId != item.currentId) {
                message = protocol::kWrongLeaderboardId;
                leaderboardId = item.currentId;
            } else if (item.kind == Kind::IdCheck) {
                message = "current leaderboard id";
                leaderboardId = item.currentId;
            } else if (!stored) {
                // At this point a nullopt means that storing failed, since an update with the
                // current id was queued and the batch therefore had reports.
                errorId = "storage_unavailable";
                errorMessage = "the report could not be stored; try again";
            } else if (!(*stored)[item.report].stored) {
                errorId = "raise_over_limit";
                errorMessage = "the amount rose faster than allowed; the report is kept for review";
            } else {
                message = "stored";
                leaderboardId = item.currentId;
            }
        } else if (item.kind == Kind::World || item.kind == Kind::Local) {
            auto ranked = leaderboards.ReadTop(item.type, item.currentId, item.kind == Kind::Local ? item.country : "",
                                               limits.rowLimit, item.userId, now);
            if (!ranked) {
                errorId = "storage_unavailable";
                errorMessage = "the leaderboard could not be read; try again";
            } else {
                metrics.CountLeaderboardRequest(item.requestType, false);
                AppendRead(reply, item.id, item.currentId, *ranked);
                // AppendRead has written the whole element and the request is counted, so the
                // common ending below is skipped.
                continue;
            }
        }
        // Covers both the errors set above and those from reading the request, whose Items are
        // Invalid and passed through neither branch.
        if (!errorId.empty()) message = errorMessage;
        AppendElement(answer, item.id, leaderboardId, message, errorId);
        metrics.CountLeaderboardRequest(item.requestType, !errorId.empty());
    }
    answer += ']';
    return reply;
}

}  // namespace server
