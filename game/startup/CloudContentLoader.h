#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/startup/DocumentsClient.h"

namespace game {

// Brings the content from the studio server's documents into the level model: the general
// settings, then the current database's document when the server announces a newer version than
// the device holds (first fill or update merge). Reports to the live loading screen; a failed,
// missing or malformed document hands over to the offline loader there.
class CloudContentLoader {
public:
    static constexpr const char* kCollection = "General";
    static constexpr const char* kGeneralDocument = "generalData";
    static constexpr const char* kMessagesCollection = "WriteToUs";

    // Creates the client on first use, then reads the general settings. A pass started before
    // an earlier one ended supersedes it: the earlier one's answers are dropped.
    static void Initialize();
    static void ReadGeneralData();
    static void ReadLevelsData();
    // Drops the answers of the pass in flight (the loading screen gave up waiting for it).
    static void Abandon();
    // Stores a write-to-us message under the last synced server time; `userId` is not stored.
    static void WriteUserData(const std::string& userId, const std::string& userLanguage,
                              const std::string& userDatabase, const std::string& userText);

    // The client; created by Initialize (tests may set another).
    static std::unique_ptr<DocumentsClient> db;

private:
    static void OnDatabaseDocument(std::uint64_t startedPass, bool fresh, std::optional<std::int32_t> version,
                                   DocumentsClient::Result result);
    static inline std::uint64_t pass = 0;
};

}  // namespace game
