#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "studio/Catalogue.h"

namespace studio {

// Turns the catalogue into what the game reads: the cloud documents of the
// `General` collection, the packaged "db" snapshot of them, and "names".
class DocumentBuilder {
public:
    struct Settings {
        // The studio server's base address, ending in "/": the settings'
        // endpoints ("${server}" in generalData.json) point under it.
        std::string serverBase = "http://127.0.0.1:8640/";
        // The country lookup's access key ("${country_key}"); kept out of the
        // committed catalogue.
        std::string countryKey;
    };

    struct Documents {
        nlohmann::ordered_json generalData;
        std::string databaseCode = "data_worldwide";
        nlohmann::ordered_json database;  // {"levels": [...], "questions_list": [...]}
        nlohmann::ordered_json names;
    };

    // Expects a catalogue that passed the check.
    static Documents Build(const Catalogue& catalogue, const Settings& settings);
    // {"General": {"generalData": ..., "<database code>": ...}}
    static nlohmann::ordered_json Snapshot(const Documents& documents);
    static std::string NormalisedBase(std::string base);
};

}  // namespace studio
