/*
 * Records requests in fixed atomic counters and renders them as Prometheus text. Handlers call
 * ObserveHttp for a whole HTTP request and CountLeaderboardRequest for a batch element; both only
 * add to slots picked by index. Render reads the same slots with relaxed loads, so its text is not
 * a snapshot: a request being recorded may show in one series and not yet in another.
 */
#include "server/Metrics.h"

#include "protocol/LeaderboardProtocol.h"

namespace server {
namespace {

// Indexed by Route, so the order must follow the enum. A route added there without a name here
// would be rendered with an empty label.
constexpr std::array<std::string_view, static_cast<std::size_t>(Route::Count)> kRouteNames = {
    "batch", "get_time", "document_get", "document_put", "document_list", "message", "image_get",
    "image_put", "country", "studio", "healthz", "metrics", "push", "ads"};

// The order gives the first index into `requests`; "other" must stay last, as the slot for unknown
// types.
constexpr std::array<std::string_view, 5> kRequestTypeNames = {
    protocol::kUpdateLeaderboard, protocol::kGetLeaderboard, protocol::kGetLocalLeaderboard,
    protocol::kGetLeaderboardId, "other"};

}  // namespace

void Metrics::ObserveHttp(Route route, int status, double seconds) {
    RouteSlots& slots = routes[static_cast<std::size_t>(route)];
    // 404 gives index 3, rendered as "4xx". A status outside 100..599 is counted with the 5xx.
    std::size_t statusClass = status >= 100 && status < 600 ? static_cast<std::size_t>(status / 100 - 1) : 4;
    slots.byStatus[statusClass].fetch_add(1, std::memory_order_relaxed);
    // Finds the first bound that is not below the time: 0.003 s stops at index 3, the bound 0.005.
    // A time equal to a bound belongs to it, as `le` demands, and 3 s runs past all twelve into
    // the extra slot for +Inf.
    std::size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    slots.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    // Whole microseconds allow an integer fetch_add: 0.25 s adds 250000. `seconds` must not be
    // negative, as such a value has no defined conversion to an unsigned type.
    slots.microsecondsTotal.fetch_add(static_cast<std::uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

void Metrics::CountLeaderboardRequest(std::string_view requestType, bool failed) {
    // Starts at "other" and moves only on a match, so client text cannot create new series.
    std::size_t type = kRequestTypes - 1;
    for (std::size_t i = 0; i + 1 < kRequestTypes; ++i) {
        if (kRequestTypeNames[i] == requestType) type = i;
    }
    requests[type][failed ? 1 : 0].fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    std::string text;
    text += "# HELP brevanta_http_requests_total HTTP requests by route and status class.\n";
    text += "# TYPE brevanta_http_requests_total counter\n";
    for (std::size_t r = 0; r < kRoutes; ++r) {
        for (std::size_t s = 0; s < kStatusClasses; ++s) {
            std::uint64_t value = routes[r].byStatus[s].load(std::memory_order_relaxed);
            // Status classes a route has not answered with are left out; the other two metrics are
            // written even at zero.
            if (value == 0) continue;
            text += "brevanta_http_requests_total{route=\"" + std::string(kRouteNames[r]) + "\",status=\"" +
                    std::to_string(s + 1) + "xx\"} " + std::to_string(value) + "\n";
        }
    }
    text += "# HELP brevanta_http_request_duration_seconds Time from request to answer.\n";
    text += "# TYPE brevanta_http_request_duration_seconds histogram\n";
    for (std::size_t r = 0; r < kRoutes; ++r) {
        const RouteSlots& slots = routes[r];
        std::string label = "route=\"" + std::string(kRouteNames[r]) + "\"";
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b <= kBuckets.size(); ++b) {
            // Slots hold separate counts while the format wants running totals: 2, 0, 1 is written
            // as 2, 2, 3.
            cumulative += slots.buckets[b].load(std::memory_order_relaxed);
            std::string bound = b < kBuckets.size() ? std::to_string(kBuckets[b]) : "+Inf";
            text += "brevanta_http_request_duration_seconds_bucket{" + label + ",le=\"" + bound + "\"} " +
                    std::to_string(cumulative) + "\n";
        }
        text += "brevanta_http_request_duration_seconds_sum{" + label + "} " +
                std::to_string(static_cast<double>(slots.microsecondsTotal.load(std::memory_order_relaxed)) / 1e6) +
                "\n";
        // Reuses the running total instead of a counter of its own, so the count equals the +Inf
        // bucket even while other threads record.
        text += "brevanta_http_request_duration_seconds_count{" + label + "} " + std::to_string(cumulative) + "\n";
    }
    text += "# HELP brevanta_leaderboard_requests_total Batch elements by request type and outcome.\n";
    text += "# TYPE brevanta_leaderboard_requests_total counter\n";
    for (std::size_t t = 0; t < kRequestTypes; ++t) {
        for (std::size_t failed = 0; failed < 2; ++failed) {
            text += "brevanta_leaderboard_requests_total{request_type=\"" + std::string(kRequestTypeNames[t]) +
                    "\",outcome=\"" + (failed ? "error" : "ok") + "\"} " +
                    std::to_string(requests[t][failed].load(std::memory_order_relaxed)) + "\n";
        }
    }
    return text;
}

}  // namespace server
