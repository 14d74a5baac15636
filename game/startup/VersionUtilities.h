#pragma once

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/state/GameData.h"
#include "game/state/LevelsDataBase.h"

namespace game::Utilities {

// The profile's first level database for its `currentDataBase`, or null when it has none yet.
LevelsDataBase* GetCurrentDataBase();
LevelsDataBase* GetCurrentDataBase(GameData& profile);

// True when the running app is newer than the profile's `gameVersion`; every call also stores
// the running version, normalised, in `gameVersion`, so it is true once per update. A stored
// version that cannot be read counts as older (logged).
bool IsNeedsToUpdateVersion();
bool IsNeedsToUpdateVersion(GameData& profile, std::string_view runningVersion);

// True when `givenVersion` is not above the running app version. A version that cannot be
// read is not comparable: false (logged), so content that asks for it is held back.
bool IsSmallerOrEqualThanCurrentVersion(std::string_view givenVersion);
bool IsSmallerOrEqualThanCurrentVersion(std::string_view givenVersion, std::string_view runningVersion);

// A loosely typed map (a document's nested value) as a map from text to T; nothing (logged)
// when it is not an object or a value does not convert to T.
template <class T>
std::optional<std::map<std::string, T>> ToDictionary(const nlohmann::json& value) {
    if (!value.is_object()) {
        engine::Log::Warning("expected a map, got " + std::string(value.type_name()));
        return std::nullopt;
    }
    std::map<std::string, T> result;
    try {
        for (const auto& [key, item] : value.items()) result.emplace(key, item.template get<T>());
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Warning(std::string("a map value has the wrong type: ") + error.what());
        return std::nullopt;
    }
    return result;
}

// The same with keys that are decimal integers ("1", "-2"); any other key fails the whole map.
template <class T>
std::optional<std::map<int, T>> ToDictionaryInt(const nlohmann::json& value) {
    const auto byText = ToDictionary<T>(value);
    if (!byText) return std::nullopt;
    std::map<int, T> result;
    for (const auto& [key, item] : *byText) {
        int number = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (key.empty() || error != std::errc() || end != key.data() + key.size()) {
            engine::Log::Warning("a map key is not an integer: '" + key + "'");
            return std::nullopt;
        }
        result.emplace(number, item);
    }
    return result;
}

}  // namespace game::Utilities
