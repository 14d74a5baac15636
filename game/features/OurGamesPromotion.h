#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class GameData;

// One app of "games" in the remote `ourGames` block.
struct OurGameEntry {
    std::int32_t id = 0;
    bool isActive = false;
    std::int32_t order = 0;
    std::string package;
    std::string url;
    std::map<std::string, std::string> appNames;
    std::map<std::string, std::string> icons;
    std::int32_t coins = 0;

    // The value for the language code, else the English one, else empty.
    static std::string ForLanguage(const std::map<std::string, std::string>& byLanguage, std::string_view code);
};

// The store's block of the studio's other apps: which apps are promoted, in which two cells, and
// the install reward of each, paid once. An app already installed when the block first sees it
// never pays. The profile keeps one `OurGamesObject` per app seen.
class OurGamesPromotion {
public:
    // The studio's other apps: only these are ever promoted.
    static constexpr std::array<std::string_view, 9> PACKAGES_ANDROID = {
        "com.brevanta.basketball", "com.brevanta.tennis",  "com.brevanta.flags",
        "com.brevanta.capitals",   "com.brevanta.cars",    "com.brevanta.movies",
        "com.brevanta.logos",      "com.brevanta.animals", "com.brevanta.music",
    };

    using InstalledCheck = std::function<bool(std::string_view package)>;

    // `ownPackage` is this game's identifier, never promoted.
    OurGamesPromotion(InstalledCheck isInstalled, std::string ownPackage);

    // The entries of the block's "games"; a malformed entry is logged and left out.
    static std::vector<OurGameEntry> ParseGames(const std::map<std::string, nlohmann::json>& ourGames);
    // The block is present and its "is_active" is true.
    static bool IsActive(const std::map<std::string, nlohmann::json>& ourGames);

    // Once per screen: records every promoted app in the profile in display order, then fills
    // the cells. Nothing when the block is missing or off.
    void SetUp(GameData& profile, const std::map<std::string, nlohmann::json>& ourGames);
    // Fills the two cells from the profile's list: apps not paid yet, active, not this game.
    void FillCells(const GameData& profile);
    // Empties the cells whose app is now installed, then fills the empty cells again (an app just
    // installed comes back, ready to collect; a collected one makes way for the next).
    void RecheckInstalled(const GameData& profile);
    // The cell's app is installed: marks its reward taken (once) and empties the cell. The coins
    // to pay, 0 when nothing is due.
    std::int32_t Collect(GameData& profile, int slot);

    bool IsInstalled(const OurGameEntry& entry) const { return isInstalled(entry.package); }

    bool isGamesInit = false;
    std::vector<OurGameEntry> games;
    // The entry in each cell, or none.
    std::array<std::optional<OurGameEntry>, 2> slots;

private:
    const OurGameEntry* FindByPackage(std::string_view package) const;

    InstalledCheck isInstalled;
    std::string ownPackage;
};

}  // namespace game
