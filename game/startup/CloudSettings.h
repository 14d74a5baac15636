#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/state/GameData.h"
#include "game/state/ISaveableAsset.h"
#include "game/state/SaveableManager.h"

namespace game {

class ServerAddress;

// The values the studio tunes without a new build: prices, rewards, timers, switches, the content
// databases with their versions, and the endpoints. Built-in values until a general-settings
// document is applied; kept in the save store so the last document survives offline starts.
// Fields are in the order of the file. Durations are in seconds everywhere.
class CloudSettings : public SaveableManager<CloudSettings>, public ISaveableAsset {
public:
    static constexpr const char* kAssetName = "CloudSettings";

    using DbInfoEntry = std::map<std::string, nlohmann::json>;

    // The endpoints start under ServerAddress::Current().
    CloudSettings();

    // Creates and loads the settings through the live save store.
    static void InitAsset() { Instance(); }

    std::string SaveId() const override { return "cloud_data"; }
    SaveDictionary Save() const override;
    // A value that cannot be read back is logged and leaves its field as it was.
    SaveLoadResult LoadSaveData(bool exists, const nlohmann::json& saveData) override;

    // Copies every field from a general-settings document when its `generalDBVersion` is above the
    // stored one or the app was updated since the last start (which this call records in the
    // profile). A document that is not a map with an integer version is refused (logged) and
    // changes nothing; a field that is missing or of the wrong type keeps its value (logged).
    // True when the document was copied.
    bool ApplyGeneralData(const nlohmann::json& document);
    bool ApplyGeneralData(const nlohmann::json& document, GameData& profile, std::string_view runningVersion);

    // The `version` of the `dbInfo` entry whose `code` is `code`, if there is one that holds an int.
    std::optional<std::int32_t> DataBaseVersion(std::string_view code) const;

    // A base address given by the user wins over stored and document endpoints; a country-lookup
    // address whose key is empty takes the configured key.
    void PointEndpointsAt(const ServerAddress& server);

    bool championsQuizIsOn = true;
    bool leaderboardIsOn = true;
    bool isWriteToUsActive = true;
    std::vector<DbInfoEntry> dbInfo;
    std::map<std::string, std::int32_t> prizeAmount{{"max", 11}, {"min", 8}};
    std::map<std::string, std::string> socialLinks{
        {"facebook", "https://www.facebook.com/brevantagame"},
        {"instagram", "https://www.instagram.com/brevantagame"},
        {"tiktok", "https://www.tiktok.com/@brevantagame"},
        {"youtube", "https://www.youtube.com/@brevantagame"},
    };
    std::map<std::string, nlohmann::json> ourGames;
    std::int32_t ratingDialogQuestions = 3;
    std::int32_t spinHoursInterval = 4;
    std::int32_t minToHeartsRefill = 60;
    std::int32_t hintCost = 50;
    std::int32_t levelCompleteReward = 15;
    std::int32_t multiplePrize = 5;
    std::int32_t prizeInterval = 6;
    std::int32_t minimumRateUsStars = 4;
    std::int32_t generalDBVersion = 0;
    std::int32_t notificationForgotSpinTimer = 3;
    std::int32_t championsQuizQuestionsAmount = 50;
    std::int32_t championsQuizExtraQuestionsAmount = 10;
    std::int32_t championsQuizExtraQuestionsPrice = 100;
    float notificationTimeoutEnd = 23.0f;
    float notificationTimeoutStart = 8.0f;
    std::string ipLink;
    std::string androidDeveloperPage = "https://play.google.com/store/apps/developer?id=Brevanta+Studio";
    std::string timerURL;
    std::string share_link = "https://play.google.com/store/apps/details?id=com.brevanta.football";
    std::string imageBaseUrl;
    std::string leaderboardGoldNames = "01234";
};

}  // namespace game
