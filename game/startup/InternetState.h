#pragma once

#include <cstdint>

namespace game {

// Outcome of the last clock sync. noInternet also stands for "a sync is in progress".
enum class InternetState : std::int32_t {
    yesApi = 1,            // the time server answered
    noApiYeaInternet = 2,  // the time server failed, the connectivity probe answered
    noInternet = 3,        // nothing answered
};

}  // namespace game
