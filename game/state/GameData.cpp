/*
 * Converts the player's profile to and from the flat dictionary of the save store. One table binds
 * each key to a member and both directions walk it, so saving and loading agree on names and
 * order. Saving picks a ToSaveValue overload by the member's type; loading brings each value to
 * text and picks a Convert overload the same way. The load result counts the converted fields and
 * tells whether the copy was whole.
 */
#include "game/state/GameData.h"

#include <charconv>
#include <variant>

#include "engine/core/Log.h"
#include "game/state/ModelJson.h"

namespace game {
namespace {

// The profile's keys in file order, each bound to its field.
using FieldRef = std::variant<bool GameData::*, std::int32_t GameData::*, std::int64_t GameData::*, float GameData::*,
                              std::string GameData::*, std::vector<LevelsDataBase> GameData::*,
                              std::vector<HeartNotificationObject> GameData::*,
                              std::vector<RetentionNotificationObject> GameData::*,
                              std::vector<OurGamesObject> GameData::*>;

// The variant holds a pointer to a member, not a reference, so a single table serves any GameData
// object; `this->*member` applies it.
struct ProfileField {
    const char* key;
    FieldRef field;
    // Added after the first edition: a save written before it lacks the key, which is no damage.
    bool addedLater = false;
};

const std::vector<ProfileField>& ProfileFields() {
    using G = GameData;
    // The order matters to a load as well: it stops at the first bad value, so the entries above
    // that one are filled and those below are not. A new key needs the `true` flag, or a save
    // written before it would come out one short of expected and count as not whole.
    static const std::vector<ProfileField> fields = {
        {"is_first_enter", &G::isFirstEnter},
        {"is_enter_leaderboard", &G::isEnterLeaderBoard},
        {"is_sound_on", &G::isSoundOn},
        {"is_music_on", &G::isMusicOn},
        {"is_vibration_on", &G::isVibrationOn},
        {"is_spin_available", &G::isSpinAvailable},
        {"level_completed", &G::levelCompleted},
        {"is_facebook_prize_collect", &G::isFacebookPrizeCollect},
        {"is_instagram_prize_collect", &G::isInstagramPrizeCollect},
        {"is_tiktok_prize_collect", &G::isTikTokPrizeCollect},
        {"is_youtube_prize_collect", &G::isYoutubePrizeCollect},
        {"is_rate_us", &G::isRateUs},
        {"first_interstitial", &G::firstInterstitial},
        {"first_rewarded", &G::firstRewarded},
        {"is_finish_tutorial", &G::isFinishTutorial},
        {"is_finger_tutorial", &G::isFingerTutorial},
        {"is_change_language", &G::isChangeLanguage},
        {"is_life_tutorial", &G::isLifeTutorial},
        {"is_write_to_us", &G::isWriteToUs},
        {"is_whatsapp_prize_collect", &G::isWhatsAppPrizeCollect},
        {"level_data_base", &G::levelsDataBase},
        {"heart_notification_objects", &G::heartNotificationObjects},
        {"retention_notification_objects", &G::retentionNotificationObjects},
        {"our_games_object", &G::ourGamesObject},
        {"current_data_base", &G::currentDataBase},
        {"current_language", &G::currentLanguage},
        {"coins", &G::coins},
        {"spin_available_unix_time", &G::spinAvailableUnixTime},
        {"spin_available_local_time", &G::spinAvailableLocalTime},
        {"first_open_in_unix_time", &G::firstOpenInUnixTime},
        {"day_of_year", &G::dayOfYear},
        {"year", &G::year},
        {"watch_video_amount", &G::watchVideoAmount},
        {"watch_video_last_day", &G::watchVideoLastConnectDay},
        {"free_hints_amount", &G::freeHintsAmount},
        {"total_hints_used", &G::totalHintUsed},
        {"total_fails", &G::totalFails},
        {"interstitial_counter", &G::interstitialCounter},
        {"rewarded_counter", &G::rewardedCounter},
        {"total_spins", &G::totalSpins},
        {"invite_friends", &G::invitedFriends},
        {"total_coins_spend", &G::totalCoinsSpend},
        {"total_ad_revenue", &G::totalAdRevenue},
        {"user_name", &G::userName},
        {"country_code", &G::countryCode},
        {"all_time_id", &G::allTimeId},
        {"week_id", &G::weekId},
        {"month_id", &G::monthId},
        {"game_version", &G::gameVersion},
        {"game_first_version", &G::gameFirstVersion},
        {"push_coins", &G::pushCoins, true},
        {"push_hints", &G::pushHints, true},
        {"push_unacknowledged", &G::pushUnacknowledged, true},
        {"ads_consent", &G::adsConsent, true},
        {"watch_video_last_year", &G::watchVideoLastConnectYear, true},
    };
    return fields;
}

// Strips spaces and tabs at both ends; a line break is left in and makes the conversion that
// follows fail.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// For a bool member this is chosen over the Number template, because a non-template wins when both
// fit equally. "1" and "0" are refused.
bool Convert(std::string_view text, bool& out) {
    text = Trimmed(text);
    if (text == "true" || text == "True") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False") {
        out = false;
        return true;
    }
    return false;
}

// Reads integers and floats. from_chars takes no leading plus, so one is removed by hand: " +12 "
// gives 12, "12x" fails on the leftover x, and 3000000000 fails for a 32-bit field. `out` is
// assigned on success alone.
template <typename Number>
bool Convert(std::string_view text, Number& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

// Text is taken as it is, spaces included, so a string field cannot fail.
bool Convert(std::string_view text, std::string& out) {
    out = text;
    return true;
}

// FromJsonText replaces the list after reading all of it, so `out` is unchanged when this returns
// false.
template <typename T>
bool Convert(const std::string& text, std::vector<T>& out) {
    std::string error;
    if (!FromJsonText(text, out, error)) {
        engine::Log::Warning("profile list cannot be read: " + error);
        return false;
    }
    return true;
}

SaveValue ToSaveValue(bool v) { return v; }
SaveValue ToSaveValue(std::int32_t v) { return v; }
SaveValue ToSaveValue(std::int64_t v) { return v; }
SaveValue ToSaveValue(float v) { return v; }
SaveValue ToSaveValue(const std::string& v) { return v; }
// A list travels as one JSON string holding its serialized text, written
// straight into the file's text.
template <typename T>
SaveValue ToSaveValue(const std::vector<T>& list) {
    // The lambda refers to the list instead of copying it. The profile has to outlive the value
    // returned here, and a change to the list before the text is produced shows up in the file.
    return EmbeddedJsonText{[&list](std::string& out) { AppendEmbeddedJsonText(out, list); }};
}

// The reminders of a profile whose save has no such list; a saved list replaces this one as a
// whole, so an edit here does not reach a player who already has one stored.
std::vector<RetentionNotificationObject> DefaultRetentionNotifications() {
    const auto make = [](const char* name, std::int32_t bonus, bool repeat) {
        RetentionNotificationObject record;
        record.notificationName = name;
        record.bonusCoins = bonus;
        record.isRepeat = repeat;
        return record;
    };
    return {make("Day0", 50, false),  make("Day1", 100, false), make("Day2", 100, false),
            make("Day3", 150, false), make("Day7", 100, true),  make("Day30", 200, true)};
}

}  // namespace

GameData::GameData() : retentionNotificationObjects(DefaultRetentionNotifications()) {}

SaveDictionary GameData::Save() const {
    SaveDictionary dictionary;
    dictionary.reserve(ProfileFields().size());
    for (const auto& entry : ProfileFields()) {
        // The lambda is compiled for each alternative of FieldRef, so a new member type there
        // needs its own ToSaveValue and Convert.
        std::visit([&](auto member) { dictionary.push_back({entry.key, ToSaveValue(this->*member)}); }, entry.field);
    }
    return dictionary;
}

SaveLoadResult GameData::LoadSaveData(bool exists, const nlohmann::json& saveData) {
    SaveLoadResult result;
    // Nothing is read in this case: the fields stay as they are, `converted` is 0 and `whole`
    // keeps its default of true.
    if (!exists || !saveData.is_object()) return result;
    std::size_t expected = 0;
    for (const auto& entry : ProfileFields()) {
        const auto found = saveData.find(entry.key);
        const bool present = found != saveData.end() && !found->is_null();
        // A key added later is expected just when the file has it. An old save without the five
        // flagged keys still ends with both counts equal; one without "coins" ends with `expected`
        // one above `converted`. A null value counts as a missing key.
        if (!entry.addedLater || present) ++expected;
        if (!present) continue;
        // The lists are megabytes of text: read them from the node, not from a copy.
        const std::string valueText = found->is_string() ? std::string() : GetData(&*found, {});
        // A reference into the JSON node or to `valueText`, so both have to stay alive until
        // Convert has run.
        const std::string& text = found->is_string() ? found->get_ref<const std::string&>() : valueText;
        const bool converted = std::visit([&](auto member) { return Convert(text, this->*member); }, entry.field);
        if (!converted) {
            engine::Log::Warning(std::string("profile value of \"") + entry.key +
                                 "\" cannot be converted; the fields after it keep their defaults");
            result.whole = false;
            return result;
        }
        ++result.converted;
    }
    // A copy without some of the keys (`{}`, a byte flip in a key) is less than whole too.
    result.whole = result.converted == expected;
    return result;
}

}  // namespace game
