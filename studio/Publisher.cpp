/*
 * Compares the documents and pictures of a catalogue with what the server holds and sends the
 * differences. Publish fetches both held documents first, settles the two version numbers from
 * them, loads the pictures, and only then starts sending: pictures, the database document, the
 * settings document. The versions go back into the catalogue's files last, once the uploads have
 * succeeded. A failure on the way ends the run with the error in the report and ok left false;
 * uploads made before it stay on the server.
 */
#include "studio/Publisher.h"

#include <algorithm>
#include <regex>
#include <set>

#include "studio/FileStore.h"
#include "studio/JsonFields.h"
#include "studio/PictureList.h"
#include "studio/StudioApi.h"

namespace studio {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kCollection = "General";
constexpr const char* kGeneralId = "generalData";

// Key order is not part of a document's meaning; compare as plain JSON.
nlohmann::json Plain(const Json& value) { return nlohmann::json::parse(value.dump()); }

// What the server holds for one document: absent (404), a document, or a failure.
struct Held {
    bool ok = false;
    nlohmann::json document;  // null when absent
    std::string error;
};

// A 404 counts as success with a null document, so a first publish can go ahead. Other failures,
// and a body that is not a JSON object, leave ok false with error set.
Held Fetch(StudioApi& api, const std::string& id) {
    const auto result = api.Get(StudioApi::Path({"documents", kCollection, id}));
    Held held;
    if (result.status == 404) {
        held.ok = true;
        return held;
    }
    if (!result.ok) {
        held.error = result.error;
        return held;
    }
    // The false argument turns parse exceptions off; a malformed body comes back as a discarded
    // value, tested next.
    held.document = nlohmann::json::parse(result.body, nullptr, false);
    if (held.document.is_discarded() || !held.document.is_object()) {
        held.error = "the server's " + std::string(kCollection) + "/" + id + " is not a JSON object";
        return held;
    }
    held.ok = true;
    return held;
}

// Gives 0 when the list, the code or an integer version is absent, so for a new database the
// caller's "server version + 1" comes to 1.
int DatabaseVersion(const nlohmann::json& general, const std::string& code) {
    if (!general.is_object() || !general.contains("dbInfo") || !general["dbInfo"].is_array()) return 0;
    for (const auto& element : general["dbInfo"]) {
        if (element.is_object() && element.contains("code") && element["code"] == code && element.contains("version") &&
            element["version"].is_number_integer()) {
            return element["version"].get<int>();
        }
    }
    return 0;
}

// Changes only elements already in dbInfo; a code that is not listed gets no new element.
void SetDatabaseVersion(Json& dbInfo, const std::string& code, int version) {
    for (auto& element : dbInfo) {
        if (JsonFields::String(element, "code") == code) element["version"] = version;
    }
}

// Touches each file only when its value differs from the published one. The two writes are
// separate: if the second fails, dbInfo.json is already updated.
bool WriteBack(const Catalogue& catalogue, const Json& dbInfo, int generalVersion, std::string& error) {
    if (catalogue.dbInfo != dbInfo) {
        // Puts each element on a line of its own as compact JSON, with a comma after all but the
        // last.
        std::string text = "[\n";
        for (std::size_t i = 0; i < dbInfo.size(); ++i) {
            text += "  " + dbInfo[i].dump(-1, ' ', false) + (i + 1 < dbInfo.size() ? ",\n" : "\n");
        }
        text += "]\n";
        if (!FileStore::WriteDurably(catalogue.folder / Catalogue::kDbInfoFile, text, error)) return false;
    }
    if (JsonFields::Int(catalogue.generalData, "generalDBVersion") != generalVersion) {
        // Only the number changes: the file keeps the layout its editors gave it.
        const auto path = catalogue.folder / Catalogue::kGeneralDataFile;
        const auto text = FileStore::ReadAll(path);
        if (!text) {
            error = "cannot read " + path.string();
            return false;
        }
        // Allows any blanks around the colon and a negative number. Only the first match is
        // replaced.
        static const std::regex field(R"("generalDBVersion"\s*:\s*-?\d+)");
        const auto updated = std::regex_replace(*text, field, "\"generalDBVersion\": " + std::to_string(generalVersion),
                                                std::regex_constants::format_first_only);
        if (!FileStore::WriteDurably(path, updated, error)) return false;
    }
    return true;
}

// Keeps a picture's bytes in memory between the loading pass and the sending pass.
struct PictureUpload {
    std::string name;
    std::string bytes;
};

}  // namespace

Publisher::Report Publisher::Publish(const Catalogue& catalogue, const Options& options) {
    Report report;
    auto docs = DocumentBuilder::Build(catalogue, options.settings);
    StudioApi api(options.serverUrl, options.token);

    const auto heldGeneral = Fetch(api, kGeneralId);
    if (!heldGeneral.ok) {
        report.error = heldGeneral.error;
        return report;
    }
    const auto heldDatabase = Fetch(api, docs.databaseCode);
    if (!heldDatabase.ok) {
        report.error = heldDatabase.error;
        return report;
    }

    const int localDatabase = DatabaseVersion(Plain(docs.generalData), docs.databaseCode);
    const int localGeneral = JsonFields::Int(docs.generalData, "generalDBVersion").value_or(0);
    const int serverDatabase = DatabaseVersion(heldGeneral.document, docs.databaseCode);
    const int serverGeneral = heldGeneral.document.is_object() && heldGeneral.document.contains("generalDBVersion") &&
                                      heldGeneral.document["generalDBVersion"].is_number_integer()
                                  ? heldGeneral.document["generalDBVersion"].get<int>()
                                  : 0;

    // Null means the server has no such document yet, which counts as a change.
    report.databaseChanged = heldDatabase.document.is_null() || Plain(docs.database) != heldDatabase.document;
    // A change must go past the server's version, but a higher local one wins: server 7 and local
    // 5 give 8, server 7 and local 10 give 10. Unchanged content keeps the server's 7, or takes
    // the local version when the server lists none.
    report.databaseVersion = report.databaseChanged ? std::max(serverDatabase + 1, localDatabase)
                                                    : (serverDatabase > 0 ? serverDatabase : localDatabase);
    // Has to happen before the settings are compared below, since dbInfo is part of that document.
    SetDatabaseVersion(docs.generalData["dbInfo"], docs.databaseCode, report.databaseVersion);

    // The settings changed if anything but their own version differs; a new
    // database version in dbInfo is such a change, and the game applies it
    // only when generalDBVersion rises.
    docs.generalData["generalDBVersion"] = serverGeneral;
    // Both sides now carry the server's number, so a local generalDBVersion that merely differs
    // does not cause an upload.
    report.generalChanged = heldGeneral.document.is_null() || Plain(docs.generalData) != heldGeneral.document;
    // Same rule as for the database: server 4 and local 2 give 5 after a change, and stay at 4
    // without one.
    report.generalVersion = report.generalChanged ? std::max(serverGeneral + 1, localGeneral) : serverGeneral;
    docs.generalData["generalDBVersion"] = report.generalVersion;

    // Read every picture before sending anything, so a missing file stops the
    // publish before the server holds half of it.
    std::vector<PictureUpload> pictures;
    if (options.images) {
        std::set<std::string> seen;
        for (const auto& picture : PictureList::Of(catalogue)) {
            // Entries may share a picture name; the first one stands for the rest, so the picture
            // is read, sent and counted once.
            if (!seen.insert(picture.name).second) continue;
            const auto path = *options.images / PictureList::FileName(picture.name);
            auto bytes = FileStore::ReadAll(path);
            if (!bytes) {
                report.error = picture.file + ": " + picture.entry + ": missing picture " + path.string();
                return report;
            }
            pictures.push_back({picture.name, std::move(*bytes)});
        }
    } else {
        report.notes.push_back("no --images folder given: pictures were not compared or uploaded");
    }
    for (const auto& picture : pictures) {
        const auto path = StudioApi::Path({"images", picture.name});
        // The held picture is downloaded and compared byte for byte, in a dry run too, so its
        // counts and notes come from the same comparison as a real run's.
        const auto held = api.Get(path);
        if (held.ok && held.body == picture.bytes) {
            ++report.imagesUnchanged;
            continue;
        }
        // A 404 only means the picture is new. Other failures stop here, before either document is
        // sent.
        if (!held.ok && held.status != 404) {
            report.error = held.error;
            return report;
        }
        if (held.ok) {
            // The game keeps every picture it downloaded and never fetches that name again.
            report.notes.push_back(picture.name +
                                   " replaces a picture the server held: devices that cached it keep "
                                   "the old one; give it a new name to reach them");
        }
        if (!options.dryRun) {
            const auto put = api.Put(path, picture.bytes, "image/png");
            if (!put.ok) {
                report.error = put.error;
                return report;
            }
        }
        // In a dry run this counts the pictures that would have been sent.
        ++report.imagesUploaded;
    }

    // The database document goes first: a game that sees the new version in
    // the settings must find the content that goes with it.
    if (!options.dryRun && report.databaseChanged) {
        const auto put = api.Put(StudioApi::Path({"documents", kCollection, docs.databaseCode}),
                                 docs.database.dump(-1, ' ', false), "application/json");
        if (!put.ok) {
            report.error = put.error;
            return report;
        }
    }
    if (!options.dryRun && report.generalChanged) {
        const auto put = api.Put(StudioApi::Path({"documents", kCollection, kGeneralId}),
                                 docs.generalData.dump(-1, ' ', false), "application/json");
        if (!put.ok) {
            report.error = put.error;
            return report;
        }
    }
    // Runs even when neither document changed, so catalogue files that lag behind the server's
    // versions catch up.
    if (!options.dryRun && options.writeBack) {
        std::string error;
        if (!WriteBack(catalogue, docs.generalData["dbInfo"], report.generalVersion, error)) {
            report.error = "published, but the catalogue's versions were not updated: " + error;
            return report;
        }
    }
    report.ok = true;
    return report;
}

}  // namespace studio
