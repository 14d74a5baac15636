#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"

namespace game {

// The two word lists of the packaged "names" resource.
struct UserData {
    std::vector<std::string> first_word;
    std::vector<std::string> second_word;

    // Nothing (logged) unless both are non-empty lists of non-empty texts.
    static std::optional<UserData> FromJson(const nlohmann::json& resource);
};

// Readable random names for the leaderboards: two words in lower case joined by "_", then three
// digits ("blue_fox073"). The lists load on the first request.
class UserNamesData {
public:
    // Puts a new name into `text`; the first time, once the lists have loaded (a routine on the
    // field's own node, so a popup closed meanwhile ends it).
    static void GenerateRandomNamePopUp(engine::InputField& text);
    static engine::Routine InitUserNames(engine::InputField& text);
    // Requires the lists; empty when they could not be loaded.
    static std::string GetRandomName(engine::Random& random = engine::Random::Shared());
    // Reads the packaged resource now; false (logged) when it is missing or unusable.
    static bool LoadUserNames();

    static std::optional<UserData> userData;
};

}  // namespace game
