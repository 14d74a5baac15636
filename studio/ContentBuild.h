#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "studio/DocumentBuilder.h"

namespace studio {

// Writes the packaged resources into the content folder: "db.json" (the
// snapshot the game falls back to offline), "names.json", and the cloud
// documents under documents/General/ for publishing. Byte for byte the same
// for the same catalogue.
class ContentBuild {
public:
    static constexpr const char* kSnapshotFile = "db.json";
    static constexpr const char* kNamesFile = "names.json";
    static constexpr const char* kDocumentsFolder = "documents/General";

    // The files it writes, relative to the output folder.
    static std::vector<std::string> Outputs(const DocumentBuilder::Documents& documents);
    static bool Write(const DocumentBuilder::Documents& documents, const std::filesystem::path& out,
                      std::string& error);
};

}  // namespace studio
