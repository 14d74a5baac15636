#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "studio/Catalogue.h"
#include "studio/DocumentBuilder.h"

namespace studio {

// Brings the server up to the catalogue. It first reads what the server
// holds, then uploads only what differs: pictures whose bytes changed, the
// database document when its levels or questions changed (raising its
// version in dbInfo), and the settings document when any of its fields
// changed (raising generalDBVersion). The game downloads content only when
// those versions rise, so publishing the same catalogue twice changes nothing.
class Publisher {
public:
    struct Options {
        std::string serverUrl;
        std::string token;
        std::optional<std::filesystem::path> images;  // the art build's Images/ folder
        DocumentBuilder::Settings settings;           // what the documents point at
        bool dryRun = false;
        // Writes the versions the server now holds back into dbInfo.json and
        // generalData.json, so the next content build packages the same ones.
        bool writeBack = true;
    };

    struct Report {
        bool ok = false;
        std::string error;
        int databaseVersion = 0;
        int generalVersion = 0;
        bool databaseChanged = false;
        bool generalChanged = false;
        int imagesUploaded = 0;
        int imagesUnchanged = 0;
        std::vector<std::string> notes;
    };

    static Report Publish(const Catalogue& catalogue, const Options& options);
};

}  // namespace studio
