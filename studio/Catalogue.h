#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "studio/Problem.h"

namespace studio {

// The catalogue as a person edits it: one JSON file per level under levels/
// (its questions inside it), the settings document, the database versions and
// the word lists for player names.
class Catalogue {
public:
    struct LevelFile {
        std::string name;  // file name, for messages
        nlohmann::ordered_json level;
    };

    std::filesystem::path folder;
    std::vector<LevelFile> levels;  // sorted by file name
    nlohmann::ordered_json generalData;
    nlohmann::ordered_json dbInfo;
    nlohmann::ordered_json names;

    static constexpr const char* kGeneralDataFile = "generalData.json";
    static constexpr const char* kDbInfoFile = "dbInfo.json";
    static constexpr const char* kNamesFile = "names.json";
    static constexpr const char* kLevelsFolder = "levels";

    // Reads what it can. A file that is missing or is not JSON becomes a
    // problem and is left out (its value stays null).
    static Catalogue Load(const std::filesystem::path& folder, std::vector<Problem>& problems);
};

}  // namespace studio
