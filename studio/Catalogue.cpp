/*
 * Loads the catalogue folder into memory and turns read failures into entries of a problem list
 * instead of stopping. Load reads the three fixed documents first, then lists, sorts and reads the
 * level files, with ReadJson doing each read. A document that fails stays null, while a level that
 * fails is dropped, so code using the result must expect null documents but finds no null levels.
 */
#include "studio/Catalogue.h"

#include <algorithm>

#include "studio/FileStore.h"

namespace studio {
namespace {

nlohmann::ordered_json ReadJson(const std::filesystem::path& path, const std::string& name,
                                std::vector<Problem>& problems) {
    const auto text = FileStore::ReadAll(path);
    if (!text) {
        problems.push_back({name, "", "cannot read the file"});
        return nullptr;
    }
    // The last argument turns exceptions off, so bad input comes back as a discarded value.
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        problems.push_back({name, "", "is not valid JSON (or not UTF-8)"});
        return nullptr;
    }
    return json;
}

}  // namespace

Catalogue Catalogue::Load(const std::filesystem::path& folder, std::vector<Problem>& problems) {
    Catalogue catalogue;
    catalogue.folder = folder;
    catalogue.generalData = ReadJson(folder / kGeneralDataFile, kGeneralDataFile, problems);
    catalogue.dbInfo = ReadJson(folder / kDbInfoFile, kDbInfoFile, problems);
    catalogue.names = ReadJson(folder / kNamesFile, kNamesFile, problems);

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder / kLevelsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) problems.push_back({kLevelsFolder, "", "cannot list the level files: " + ec.message()});
    // Directory order is unspecified; sorting keeps the level order and the messages the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = std::string(kLevelsFolder) + "/" + path.filename().string();
        auto level = ReadJson(path, name, problems);
        if (!level.is_null()) catalogue.levels.push_back({name, std::move(level)});
    }
    // A failed listing was reported above, so it is not called empty as well.
    if (files.empty() && !ec) problems.push_back({kLevelsFolder, "", "holds no level files"});
    return catalogue;
}

}  // namespace studio
