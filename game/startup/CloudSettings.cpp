/*
 * Fills the tunable settings from two sources: the save store, as text, and the general-settings
 * document, as JSON. One table pairs a member with its key in either source, and saving, loading
 * and applying a document walk that table. Loading first turns saved text back into JSON, so both
 * sources end in the same type-checked assignment. Both paths then point the endpoints at the
 * current server address, because either may have just overwritten them.
 */
#include "game/startup/CloudSettings.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/startup/ServerAddress.h"
#include "game/startup/VersionUtilities.h"

namespace game {
namespace {

using C = CloudSettings;
using FieldRef = std::variant<bool C::*, std::int32_t C::*, float C::*, std::string C::*,
                              std::vector<C::DbInfoEntry> C::*, std::map<std::string, std::int32_t> C::*,
                              std::map<std::string, std::string> C::*, std::map<std::string, nlohmann::json> C::*>;

// How a document's value becomes the field's: the document gives some durations in hours or minutes.
enum class FromDocument { AsIs, HoursToSeconds, MinutesToSecondsLessOne, MinutesToSeconds, OnlyWhenPresent };

// One row ties a settings member to its two keys. A new setting needs a row as well as a member;
// without it the member is neither saved, loaded nor filled from a document.
struct SettingsField {
    // Names the entry in existing saves, so after a change of key the old value counts as absent.
    const char* saveKey;
    const char* documentField;
    FieldRef field;
    // Applies to document values only. LoadSaveData passes AsIs because a saved duration is
    // already in seconds: 4 hours are saved as 14400, and converting again would give 51840000.
    FromDocument conversion = FromDocument::AsIs;
};

// Built on the first call and shared afterwards. Its order is that of the saved dictionary, and
// LoadSaveData compares its size with the number of values read.
const std::vector<SettingsField>& Fields() {
    static const std::vector<SettingsField> fields = {
        {"champions_quiz_is_on", "championQuizIsOn", &C::championsQuizIsOn},
        {"leaderboard_is_on", "leaderboardIsOn", &C::leaderboardIsOn},
        {"is_write_to_us_active", "isWriteToUsActive", &C::isWriteToUsActive},
        {"db_info", "dbInfo", &C::dbInfo},
        {"prize_amount", "prizeAmount", &C::prizeAmount},
        {"social_links", "socialLinks", &C::socialLinks},
        {"our_games", "ourGames", &C::ourGames, FromDocument::OnlyWhenPresent},
        {"rating_dialog_questions", "ratingDialogQuestions", &C::ratingDialogQuestions},
        {"spin_hours_interval", "spinHoursInterval", &C::spinHoursInterval, FromDocument::HoursToSeconds},
        {"min_to_hearts_refill", "minToHeartsRefill", &C::minToHeartsRefill, FromDocument::MinutesToSecondsLessOne},
        {"hint_cost", "hintCost", &C::hintCost},
        {"level_complete_reward", "levelCompleteReward", &C::levelCompleteReward},
        {"multiple_prize", "multiplePrize", &C::multiplePrize},
        {"prize_interval", "prizeInterval", &C::prizeInterval},
        {"minimum_rate_us_stars", "minimumRateUsStars", &C::minimumRateUsStars},
        {"general_DB_version", "generalDBVersion", &C::generalDBVersion},
        {"notification_forgot_spin_timer", "notificationForgotSpinTimer", &C::notificationForgotSpinTimer,
         FromDocument::MinutesToSeconds},
        {"champions_quiz_questions_amount", "championsQuizQuestionsAmount", &C::championsQuizQuestionsAmount},
        {"champions_quiz_extra_questions_amount", "championsQuizExtraQuestionsAmount",
         &C::championsQuizExtraQuestionsAmount},
        {"champions_quiz_extra_questions_price", "championsQuizExtraQuestionsPrice",
         &C::championsQuizExtraQuestionsPrice},
        {"notification_timeout_end", "notificationTimeoutEnd", &C::notificationTimeoutEnd},
        {"notification_timeout_start", "notificationTimeoutStart", &C::notificationTimeoutStart},
        {"ip_link", "ipLink", &C::ipLink},
        {"android_developer_page", "androidDeveloperPage", &C::androidDeveloperPage},
        {"timer_url", "timerURL", &C::timerURL},
        {"share_link", "share_link", &C::share_link},
        {"image_base_url", "imageBaseUrl", &C::imageBaseUrl},
        {"leaderboard_gold_names", "leaderboardGoldNames", &C::leaderboardGoldNames},
    };
    return fields;
}

// A whole number that fits 32 bits, from a JSON integer or an integral float.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& value) {
    // Returned in 64 bits so that a unit conversion can come before the 32-bit check in ToInt32.
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 12.0 gives 12, while 12.5 gives nothing. The range tests come first because casting a
        // double outside the 64-bit range is undefined; NaN fails them too.
        if (d >= -9.0e18 && d <= 9.0e18 && d == static_cast<double>(static_cast<std::int64_t>(d)))
            return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// Refuses an out-of-range number instead of cutting it down: 600000 hours make 2160000000 seconds,
// above 2147483647, so the field keeps its old value.
std::optional<std::int32_t> ToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::vector<C::DbInfoEntry>> ToDbInfo(const nlohmann::json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<C::DbInfoEntry> list;
    for (const auto& element : value) {
        auto entry = Utilities::ToDictionary<nlohmann::json>(element);
        // One bad element rejects the whole list, so Assign keeps the previous list instead of a
        // partly filled one.
        if (!entry) return std::nullopt;
        list.push_back(std::move(*entry));
    }
    return list;
}

// Stores `value` into the field; false when it is not of the field's type.
bool Assign(C& settings, const FieldRef& field, const nlohmann::json& value, FromDocument conversion) {
    // The variant's alternative selects the branch by the member's type. A refused value returns
    // before the assignment, so the member is unchanged.
    return std::visit(
        [&](auto member) -> bool {
            using Field = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Field, bool>) {
                if (!value.is_boolean()) return false;
                settings.*member = value.get<bool>();
            } else if constexpr (std::is_same_v<Field, std::int32_t>) {
                auto number = WholeNumber(value);
                if (!number) return false;
                std::int64_t seconds = *number;
                // At most one conversion matches. A document's 4 hours become 14400, 3 minutes
                // become 180, and 60 minutes less one second become 3599.
                if (conversion == FromDocument::HoursToSeconds) seconds = *number * 3600;
                if (conversion == FromDocument::MinutesToSeconds) seconds = *number * 60;
                // One second short of the whole minutes, so the refill lands just inside the period.
                if (conversion == FromDocument::MinutesToSecondsLessOne) seconds = *number * 60 - 1;
                const auto fitted = ToInt32(seconds);
                if (!fitted) return false;
                settings.*member = *fitted;
            } else if constexpr (std::is_same_v<Field, float>) {
                if (!value.is_number()) return false;
                settings.*member = value.get<float>();
            } else if constexpr (std::is_same_v<Field, std::string>) {
                if (!value.is_string()) return false;
                settings.*member = value.get<std::string>();
            } else if constexpr (std::is_same_v<Field, std::vector<C::DbInfoEntry>>) {
                auto list = ToDbInfo(value);
                if (!list) return false;
                settings.*member = std::move(*list);
            } else {
                auto map = Utilities::ToDictionary<typename Field::mapped_type>(value);
                if (!map) return false;
                settings.*member = std::move(*map);
            }
            return true;
        },
        field);
}

// The saved text of a value back as the JSON value it stood for.
std::optional<nlohmann::json> FromSavedText(const FieldRef& field, const std::string& text) {
    // Rebuilds JSON of the kind Assign expects for this member. Only the member's type matters,
    // hence declval and no settings object.
    return std::visit(
        [&](auto member) -> std::optional<nlohmann::json> {
            using Field = std::remove_reference_t<decltype(std::declval<C&>().*member)>;
            if constexpr (std::is_same_v<Field, bool>) {
                if (text == "true") return nlohmann::json(true);
                if (text == "false") return nlohmann::json(false);
                return std::nullopt;
            } else if constexpr (std::is_same_v<Field, std::int32_t>) {
                std::int32_t number = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
                // The number must use up the whole text: "12a" stops early and "3000000000"
                // overflows, so both are refused.
                if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
                return nlohmann::json(number);
            } else if constexpr (std::is_same_v<Field, float>) {
                char* end = nullptr;
                const float number = std::strtof(text.c_str(), &end);
                // strtof leaves end at the start when it finds no number. For empty text that is
                // also the end, so emptiness needs its own test.
                if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
                return nlohmann::json(number);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                return nlohmann::json(text);
            } else {
                // With exceptions turned off, broken text gives a discarded value. Whether the
                // JSON is the right map or list is left to Assign.
                auto parsed = nlohmann::json::parse(text, nullptr, false);
                if (parsed.is_discarded()) return std::nullopt;
                return parsed;
            }
        },
        field);
}

// Counterpart of FromSavedText: the types written as plain values or as JSON text here must be
// read back the same way there.
SaveValue ToSaveValue(const C& settings, const FieldRef& field) {
    return std::visit(
        [&](auto member) -> SaveValue {
            const auto& value = settings.*member;
            using Field = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Field, bool> || std::is_same_v<Field, std::int32_t> ||
                          std::is_same_v<Field, float> || std::is_same_v<Field, std::string>) {
                return SaveValue(value);
            } else {
                // Nested settings travel as the JSON text of the map or list inside one string.
                return SaveValue(nlohmann::json(value).dump());
            }
        },
        field);
}

}  // namespace

CloudSettings::CloudSettings() {
    const ServerAddress& server = ServerAddress::Current();
    ipLink = server.IpLink();
    timerURL = server.TimerUrl();
    imageBaseUrl = server.ImageBaseUrl();
}

SaveDictionary CloudSettings::Save() const {
    SaveDictionary dictionary;
    for (const auto& field : Fields()) dictionary.push_back({field.saveKey, ToSaveValue(*this, field.field)});
    return dictionary;
}

// Reads the save row by row. A value that is absent or unreadable leaves its member alone and the
// loop goes on, so one damaged entry does not cost the others.
SaveLoadResult CloudSettings::LoadSaveData(bool exists, const nlohmann::json& saveData) {
    SaveLoadResult result;
    if (!exists) return result;
    if (!saveData.is_object()) {
        engine::Log::Warning("cloud_data is not a map; the settings keep their values");
        return {0, false};
    }
    for (const auto& field : Fields()) {
        const auto found = saveData.find(field.saveKey);
        const nlohmann::json* node = found == saveData.end() ? nullptr : &*found;
        // Skipped without a warning but not counted either, so a save written before a row was
        // added ends as not whole.
        if (!node || node->is_null()) continue;
        const std::string text = GetData(node, "");
        const auto value = FromSavedText(field.field, text);
        if (!value || !Assign(*this, field.field, *value, FromDocument::AsIs)) {
            engine::Log::Warning(std::string("cloud_data: cannot read ") + field.saveKey + "; it keeps its value");
            result.whole = false;
        } else {
            ++result.converted;
        }
    }
    PointEndpointsAt(ServerAddress::Current());
    result.whole = result.whole && result.converted == Fields().size();
    return result;
}

bool CloudSettings::ApplyGeneralData(const nlohmann::json& document) {
    return ApplyGeneralData(document, GameData::Instance(), engine::AppVersion());
}

// Checks first that the version is readable, then that it is newer or the app was updated, and
// only then copies row by row. False covers both a refused document and one that is not newer; no
// setting has changed in either case.
bool CloudSettings::ApplyGeneralData(const nlohmann::json& document, GameData& profile,
                                     std::string_view runningVersion) {
    const auto versionNode = document.is_object() ? document.find("generalDBVersion") : document.end();
    const auto version = document.is_object() && versionNode != document.end() ? WholeNumber(*versionNode)
                                                                                : std::nullopt;
    const auto documentVersion = version ? ToInt32(*version) : std::nullopt;
    // 7 and 7.0 pass; "7", 7.5 and numbers beyond 32 bits are refused, before the profile is used.
    if (!documentVersion) {
        engine::Log::Warning("a general-settings document without an integer generalDBVersion was refused");
        return false;
    }
    // Called whatever the versions are: it also records the running version in the profile.
    const bool appUpdated = Utilities::IsNeedsToUpdateVersion(profile, runningVersion);
    // With 5 stored, documents 5 and 4 are skipped and 6 is copied. After an app update 5 or 4 is
    // copied too, and the stored version follows it.
    if (generalDBVersion >= *documentVersion && !appUpdated) return false;

    for (const auto& field : Fields()) {
        const auto found = document.find(field.documentField);
        if (found == document.end()) {
            if (field.conversion != FromDocument::OnlyWhenPresent) {
                engine::Log::Warning(std::string("the general settings lack ") + field.documentField +
                                     "; it keeps its value");
            }
            continue;
        }
        if (!Assign(*this, field.field, *found, field.conversion)) {
            engine::Log::Warning(std::string("the general settings' ") + field.documentField +
                                 " has the wrong type or range; it keeps its value");
        }
    }
    generalDBVersion = *documentVersion;
    // Must follow the loop, which may have just copied the document's own endpoints.
    PointEndpointsAt(ServerAddress::Current());
    return true;
}

// The first entry with a matching code decides. If its version is missing or not a whole 32-bit
// number the result is empty, and a later duplicate is not tried.
std::optional<std::int32_t> CloudSettings::DataBaseVersion(std::string_view code) const {
    for (const auto& entry : dbInfo) {
        const auto entryCode = entry.find("code");
        if (entryCode == entry.end() || !entryCode->second.is_string() || entryCode->second.get<std::string>() != code)
            continue;
        const auto entryVersion = entry.find("version");
        if (entryVersion == entry.end()) return std::nullopt;
        const auto number = WholeNumber(entryVersion->second);
        return number ? ToInt32(*number) : std::nullopt;
    }
    return std::nullopt;
}

// Can run after each load or document: once a key is appended, the link no longer ends in "key=",
// so a second call does not append it again.
void CloudSettings::PointEndpointsAt(const ServerAddress& server) {
    if (!server.IsExplicit()) {
        // A document built without the key leaves "key=" empty; the local setting fills it.
        if (!server.CountryKey().empty() && (ipLink.ends_with("?key=") || ipLink.ends_with("&key=")))
            ipLink += server.CountryKey();
        return;
    }
    // The argument is worked out from the old ipLink before the assignment replaces it, so this
    // line cannot move below another change of ipLink.
    ipLink = server.IpLink(ServerAddress::KeyOfIpLink(ipLink));
    timerURL = server.TimerUrl();
    imageBaseUrl = server.ImageBaseUrl();
}

}  // namespace game
