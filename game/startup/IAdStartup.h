#pragma once

#include <functional>

namespace game {

// The ad controller's start-up step as the loading screen sees it: started once per run, it
// reports once when it is done (consent asked, the first ads requested, or no ads at all).
class IAdStartup {
public:
    virtual ~IAdStartup() = default;
    virtual void InitializeAds(std::function<void()> finished) = 0;
};

}  // namespace game
