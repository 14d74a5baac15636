#pragma once

namespace game {

// The hosted services' start-up. For now only the flag the rest of the game reads:
// analytics sends nothing until the start-up sequence has seen the services ready.
class ServicesBootstrap {
public:
    static inline bool isServicesInit = false;
};

}  // namespace game
