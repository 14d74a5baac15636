#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AppInfo.h"

#include "game/state/HeartNotificationObject.h"
#include "game/state/ISaveableAsset.h"
#include "game/state/LevelsDataBase.h"
#include "game/state/OurGamesObject.h"
#include "game/state/RetentionNotificationObject.h"
#include "game/state/SaveableManager.h"

namespace game {

// The player's profile: every setting, counter and flag kept about this player,
// with the whole level model inside. Plain data: other parts read and change the
// fields in place; only the conversion to and from the save file lives here.
// Fields are in the order of the file.
class GameData : public SaveableManager<GameData>, public ISaveableAsset {
public:
    static constexpr const char* kAssetName = "GameData";

    GameData();

    // Creates and loads the profile through the live save store.
    static void InitAsset() { Instance(); }

    std::string SaveId() const override { return "game_data"; }
    SaveDictionary Save() const override;
    // Stops at the first value that cannot be converted: the fields before it are
    // loaded, the rest keep what they had.
    SaveLoadResult LoadSaveData(bool exists, const nlohmann::json& saveData) override;

    bool isFirstEnter = true;
    bool isEnterLeaderBoard = false;
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;
    bool isSpinAvailable = true;
    std::int32_t levelCompleted = -1;
    bool isFacebookPrizeCollect = false;
    bool isInstagramPrizeCollect = false;
    bool isTikTokPrizeCollect = false;
    bool isYoutubePrizeCollect = false;
    bool isRateUs = false;
    bool firstInterstitial = false;
    bool firstRewarded = false;
    bool isFinishTutorial = false;
    bool isFingerTutorial = false;
    bool isChangeLanguage = false;
    bool isLifeTutorial = false;
    bool isWriteToUs = false;
    bool isWhatsAppPrizeCollect = false;
    std::vector<LevelsDataBase> levelsDataBase;
    std::vector<HeartNotificationObject> heartNotificationObjects;
    std::vector<RetentionNotificationObject> retentionNotificationObjects;
    std::vector<OurGamesObject> ourGamesObject;
    std::int32_t currentDataBase = static_cast<std::int32_t>(DataBase::data_worldwide);
    std::int32_t currentLanguage = 0;
    std::int32_t coins = 100;
    std::int64_t spinAvailableUnixTime = 0;
    std::int64_t spinAvailableLocalTime = 0;
    std::int64_t firstOpenInUnixTime = 0;
    std::int32_t dayOfYear = -1;
    std::int32_t year = -1;
    std::int32_t watchVideoAmount = 0;
    std::int32_t watchVideoLastConnectDay = 0;
    std::int32_t freeHintsAmount = 3;
    std::int32_t totalHintUsed = 0;
    std::int32_t totalFails = 0;
    std::int32_t interstitialCounter = 0;
    std::int32_t rewardedCounter = 0;
    std::int32_t totalSpins = 0;
    std::int32_t invitedFriends = 0;
    std::int32_t totalCoinsSpend = 0;
    float totalAdRevenue = 0.0f;
    std::string userName = "default";
    std::string countryCode = "WW";
    std::string allTimeId = "0";
    std::string weekId = "0";
    std::string monthId = "0";
    // The build's own version until a start records the running one.
    std::string gameVersion = engine::AppVersion();
    std::string gameFirstVersion = "none";
    // Coins and hints received by push and not yet credited by the bonus popup: kept with the
    // profile so that quitting before the popup loses nothing.
    std::int32_t pushCoins = 0;
    std::int32_t pushHints = 0;
    // The ids ("12,13") of push messages stored here whose acknowledgement the server has not
    // confirmed: one fetched again is not paid twice.
    std::string pushUnacknowledged;
    // The answer of the ads consent dialog: 0 not asked yet, 1 allowed, 2 declined.
    std::int32_t adsConsent = 0;
    // The year of `watchVideoLastConnectDay`; 0 in files written before it was kept.
    std::int32_t watchVideoLastConnectYear = 0;
};

}  // namespace game
