#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

enum class AdFormat { rewarded, interstitial };

// What a loaded ad reports once it is shown. Set by the controller right after the load; every
// handler may be empty. Providers call them on the main thread.
struct AdHandlers {
    // Revenue of this showing, in millionths of a currency unit.
    std::function<void(std::int64_t micros)> paid;
    std::function<void()> closed;
    std::function<void(const std::string& reason)> failedToShow;
};

// One loaded ad, shown at most once; destroying it releases what it holds.
class ILoadedAd {
public:
    virtual ~ILoadedAd() = default;

    AdHandlers handlers;

    virtual bool CanShowAd() const = 0;
    // The class name of the network that served it; empty when unknown.
    virtual std::string AdapterClassName() const = 0;
    // Plays the ad full screen. `rewardEarned` (may be empty) runs when the viewer has earned the
    // reward; `handlers.closed` when the ad is gone, after the reward when there was one.
    virtual void Show(std::function<void()> rewardEarned) = 0;
};

// The ad network as the controller sees it. `done` runs exactly once on the main thread, never
// inside Load: with the ad, or with null and the reason it failed (no fill, no connection...).
class IAdProvider {
public:
    using LoadDone = std::function<void(std::unique_ptr<ILoadedAd> ad, std::string failure)>;

    virtual ~IAdProvider() = default;
    virtual void Load(AdFormat format, LoadDone done) = 0;
};

}  // namespace game
