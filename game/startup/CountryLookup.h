#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The player's country from the geo-IP lookup (`CloudSettings.ipLink`), asked while the profile
// still holds the unknown "WW"; a failure changes nothing and the next start asks again.
class CountryLookup {
public:
    static constexpr const char* kUnknownCountry = "WW";
    static constexpr double kTimeoutSeconds = 5;

    static void Start();
    // The code to store for an answer body: two capital letters, with the territories folded into
    // their countries; nothing for any other body.
    static std::optional<std::string> MapAnswer(std::string_view body);
};

}  // namespace game
