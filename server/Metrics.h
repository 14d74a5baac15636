#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

enum class Route : std::size_t {
    Batch,
    Time,
    DocumentGet,
    DocumentPut,
    DocumentList,
    Message,
    ImageGet,
    ImagePut,
    Country,
    Studio,
    Health,
    Metrics,
    Push,
    Ads,
    Count
};

// Counters and latency histograms, rendered in the Prometheus text format.
// Lock-free: every handler thread records into fixed atomic slots.
class Metrics {
public:
    void ObserveHttp(Route route, int status, double seconds);
    // One element of a batch, by request type, answered with or without "errorId".
    void CountLeaderboardRequest(std::string_view requestType, bool failed);
    std::string Render() const;

private:
    static constexpr std::size_t kRoutes = static_cast<std::size_t>(Route::Count);
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
    static constexpr std::size_t kStatusClasses = 5;  // 1xx .. 5xx
    static constexpr std::size_t kRequestTypes = 5;   // the four of the protocol, then any other

    struct RouteSlots {
        std::array<std::atomic<std::uint64_t>, kStatusClasses> byStatus{};
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets{};
        std::atomic<std::uint64_t> microsecondsTotal{0};
    };
    std::array<RouteSlots, kRoutes> routes{};
    std::array<std::array<std::atomic<std::uint64_t>, 2>, kRequestTypes> requests{};
};

}  // namespace server
