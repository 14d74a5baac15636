#include "studio/ContentBuild.h"

#include "studio/FileStore.h"

namespace studio {

std::vector<std::string> ContentBuild::Outputs(const DocumentBuilder::Documents& documents) {
    return {kSnapshotFile, kNamesFile, std::string(kDocumentsFolder) + "/generalData.json",
            std::string(kDocumentsFolder) + "/" + documents.databaseCode + ".json"};
}

bool ContentBuild::Write(const DocumentBuilder::Documents& documents, const std::filesystem::path& out,
                         std::string& error) {
    const auto outputs = Outputs(documents);
    // The packaged files are read by the game: compact. The documents are
    // for people to read before they publish: indented.
    const std::string texts[] = {
        DocumentBuilder::Snapshot(documents).dump(-1, ' ', false) + "\n",
        documents.names.dump(-1, ' ', false) + "\n",
        documents.generalData.dump(2, ' ', false) + "\n",
        documents.database.dump(2, ' ', false) + "\n",
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!FileStore::WriteDurably(out / outputs[i], texts[i], error)) return false;
    }
    return true;
}

}  // namespace studio
