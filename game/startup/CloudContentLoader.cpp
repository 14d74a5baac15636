/*
 * Brings the saved content up to date from server documents in two chained reads: the general
 * settings first, then the current database if it is new or older than the announced version. Each
 * pass that is not superseded ends in one ReportContent call, which tells LoaderController how it
 * went. Callbacks carry the pass number they started with, so answers from an abandoned or
 * restarted pass are dropped. WriteUserData shares the documents client but stands outside the
 * passes and only logs its outcome.
 */
#include "game/startup/CloudContentLoader.h"

#include "engine/core/Log.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/ContentMerge.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LoaderController.h"
#include "game/startup/RunServices.h"
#include "game/startup/ServerAddress.h"
#include "game/startup/VersionUtilities.h"

namespace game {

std::unique_ptr<DocumentsClient> CloudContentLoader::db;

namespace {

// May be empty when the stored number matches no known database; ReadLevelsData checks for that
// before using it as a document name.
std::string CurrentCode() {
    return std::string(DataBaseName(static_cast<DataBase>(GameData::Instance().currentDataBase)));
}

}  // namespace

void CloudContentLoader::Initialize() {
    if (!db) {
        if (!RunServices::Current().http) {
            engine::Log::Error("no HTTP client for the content documents; using the packaged content");
            // Reported even though no read began, so the loader is not left waiting for an answer.
            LoaderController::ReportContent(LoaderController::ContentReport::Faulted);
            return;
        }
        db = std::make_unique<DocumentsClient>(*RunServices::Current().http, ServerAddress::Current().Base());
    }
    // Makes answers still under way from an earlier pass stale before the new reads begin.
    ++pass;
    ReadGeneralData();
}

// Nothing is cancelled on the wire. If pass 1 is waiting and this raises the counter to 2, the
// late answer still carries 1 and is ignored without a report.
void CloudContentLoader::Abandon() { ++pass; }

void CloudContentLoader::ReadGeneralData() {
    const std::uint64_t startedPass = pass;
    db->Get(kCollection, kGeneralDocument, [startedPass](DocumentsClient::Result result) {
        if (startedPass != pass) return;
        switch (result.status) {
            case DocumentsClient::Status::Faulted:
                LoaderController::ReportContent(LoaderController::ContentReport::Faulted);
                engine::Log::Warning("reading the general settings failed: " + result.error);
                return;
            case DocumentsClient::Status::Canceled:
                LoaderController::ReportContent(LoaderController::ContentReport::Canceled);
                engine::Log::Warning("reading the general settings was canceled: " + result.error);
                return;
            case DocumentsClient::Status::Missing:
                // Waiting would never end: the packaged copy takes over.
                engine::Log::Warning("the server holds no general settings; using the packaged content");
                LoaderController::ReportContent(LoaderController::ContentReport::Faulted);
                return;
            case DocumentsClient::Status::Found: break;
        }
        // Must come before ReadLevelsData, which looks up the announced database version in these
        // settings.
        CloudSettings::Instance().ApplyGeneralData(result.document);
        ReadLevelsData();
    });
}

void CloudContentLoader::ReadLevelsData() {
    const std::uint64_t startedPass = pass;
    GameData& profile = GameData::Instance();
    const std::string code = CurrentCode();
    if (code.empty()) {
        engine::Log::Error("the current database " + std::to_string(profile.currentDataBase) + " has no name");
        // Failures from here on are reported as DataFailed, while a failed read of the general
        // settings is Faulted or Canceled.
        LoaderController::ReportContent(LoaderController::ContentReport::DataFailed);
        return;
    }
    const auto announced = CloudSettings::Instance().DataBaseVersion(code);
    LevelsDataBase* data = Utilities::GetCurrentDataBase(profile);
    const bool fresh = data == nullptr;
    if (fresh) {
        // Appended before the read, so a failed read leaves it for the offline loader's update path.
        profile.levelsDataBase.push_back(LevelsDataBase{.dataBase = profile.currentDataBase});
    } else if (!announced) {
        engine::Log::Warning("the settings announce no version for " + code + "; the saved content stays");
        LoaderController::ReportContent(LoaderController::ContentReport::Finished);
        return;
    } else if (data->version >= *announced) {
        LoaderController::ReportContent(LoaderController::ContentReport::Finished);
        return;
    }
    // The fresh flag travels with the request because the record now exists, so a later lookup
    // could no longer tell that it was just added.
    db->Get(kCollection, code, [startedPass, fresh, announced](DocumentsClient::Result result) {
        OnDatabaseDocument(startedPass, fresh, announced, std::move(result));
    });
}

void CloudContentLoader::OnDatabaseDocument(std::uint64_t startedPass, bool fresh,
                                            std::optional<std::int32_t> version, DocumentsClient::Result result) {
    if (startedPass != pass) return;
    // Missing, canceled and faulted reads all end here; unlike the settings read, they are not
    // told apart.
    if (result.status != DocumentsClient::Status::Found) {
        engine::Log::Warning("reading the content database failed: " + result.error);
        LoaderController::ReportContent(LoaderController::ContentReport::DataFailed);
        return;
    }
    // Looked up again instead of keeping the earlier pointer across the read, as the record may
    // have moved or gone by then.
    LevelsDataBase* data = Utilities::GetCurrentDataBase();
    if (!data) {
        engine::Log::Error("the level database went away during its read");
        LoaderController::ReportContent(LoaderController::ContentReport::DataFailed);
        return;
    }
    const ContentRules rules = ContentRules::ForBuild();
    // Only a fresh database gets this far without an announced version, and it is recorded as 0.
    const std::int32_t recorded = version.value_or(0);
    // An empty level list also gets the first fill: a record appended before a failed read has
    // nothing to merge with when a later pass finds it.
    const bool merged = fresh || data->levelProgresses.empty()
                            ? ContentMerge::FirstFill(*data, result.document, recorded, rules)
                            : ContentMerge::UpdateMerge(*data, result.document, recorded, rules);
    LoaderController::ReportContent(merged ? LoaderController::ContentReport::Finished
                                           : LoaderController::ContentReport::DataFailed);
}

void CloudContentLoader::WriteUserData(const std::string& /*userId*/, const std::string& userLanguage,
                                       const std::string& userDatabase, const std::string& userText) {
    // Messages can be sent before Initialize has run, so the client is created here on the same
    // terms.
    if (!db) {
        if (!RunServices::Current().http) {
            engine::Log::Error("Error writing document: no HTTP client");
            return;
        }
        db = std::make_unique<DocumentsClient>(*RunServices::Current().http, ServerAddress::Current().Base());
    }
    // The clock value becomes the document's name; without a GameHelper that name is "0".
    const std::int64_t seconds =
        GameHelper::instance ? GameHelper::instance->currentDate.time_since_epoch().count() : 0;
    const nlohmann::json message = {{"Language", userLanguage}, {"Database", userDatabase}, {"Text", userText}};
    db->Put(kMessagesCollection, std::to_string(seconds), message, [](DocumentsClient::Result result) {
        // For a write, Found is the status that means success.
        if (result.status == DocumentsClient::Status::Found) {
            engine::Log::Info("Document successfully written!");
        } else {
            engine::Log::Warning("Error writing document: " + result.error);
        }
    });
}

}  // namespace game
