#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/services/LocalizedText.h"

namespace engine {
class Text;
}

// Every text key of the table, in catalogue order. The one list both declares the
// keys and registers them for AllKeys(), so no key can be declared and left out.
#define BREVANTA_LANGUAGE_KEYS(KEY) \
    KEY(loading_splash_screen) \
    KEY(accept_policy) \
    KEY(accept_policy_terms) \
    KEY(accept_policy_and) \
    KEY(accept_policy_policy) \
    KEY(accept_policy_button) \
    KEY(level_title) \
    KEY(level_progress_done) \
    KEY(brevanta_player) \
    KEY(brevanta_legend) \
    KEY(brevanta_coach) \
    KEY(brevanta_club) \
    KEY(brevanta_international) \
    KEY(brevanta_league) \
    KEY(brevanta_association) \
    KEY(brevanta_cup) \
    KEY(hearts_next_life) \
    KEY(hearts_full) \
    KEY(fail_tutorial) \
    KEY(next_button) \
    KEY(next_level_prompt) \
    KEY(level_completed_claim_button) \
    KEY(new_level_no) \
    KEY(settings_statistics_back_button) \
    KEY(share_text) \
    KEY(level_completed_title) \
    KEY(level_completed_no) \
    KEY(unlock_level_title) \
    KEY(unlock_level_description2) \
    KEY(unlock_level_unlock_now) \
    KEY(new_level_title) \
    KEY(new_level_description1) \
    KEY(new_level_description2) \
    KEY(choose_country_button) \
    KEY(out_of_hearts_title) \
    KEY(out_of_hearts_time_to_next) \
    KEY(out_of_hearts_description) \
    KEY(out_of_hearts_refill_button) \
    KEY(out_of_hearts_video_button) \
    KEY(settings_title) \
    KEY(settings_statistics) \
    KEY(settings_reset_game) \
    KEY(settings_privacy_policy) \
    KEY(settings_terms_of_use) \
    KEY(rate_us_settings) \
    KEY(choose_country_title) \
    KEY(choose_language_title) \
    KEY(settings_reset_game_description) \
    KEY(settings_reset_game_reset_button) \
    KEY(settings_reset_game_no_button) \
    KEY(settings_statistics_total_questions) \
    KEY(settings_statistics_solved) \
    KEY(settings_statistics_unsolved) \
    KEY(settings_statistics_game_progress) \
    KEY(settings_statistics_hints_used) \
    KEY(settings_statistics_fails) \
    KEY(settings_statistics_levels_completed) \
    KEY(rate_us_title) \
    KEY(rate_us_description1) \
    KEY(rate_us_description2) \
    KEY(rate_us_button_submit) \
    KEY(rate_us_button_no) \
    KEY(write_to_us_title) \
    KEY(write_to_us_enter) \
    KEY(no_internet_title) \
    KEY(no_internet_description) \
    KEY(no_internet_try_again) \
    KEY(champions_quiz_title) \
    KEY(champions_quiz_locked_description) \
    KEY(champions_quiz_locked_info) \
    KEY(champions_quiz_locked_button) \
    KEY(champions_quiz_unlock_description) \
    KEY(champions_quiz_unlock_enter) \
    KEY(champions_quiz_complete_description) \
    KEY(champions_quiz_complete_info) \
    KEY(champions_quiz_complete_or_watch_video) \
    KEY(champions_quiz_are_you_sure_title) \
    KEY(champions_quiz_are_you_sure_subtitle) \
    KEY(champions_quiz_are_you_sure_button) \
    KEY(leaderboard_title) \
    KEY(leaderboard_global) \
    KEY(leaderboard_local) \
    KEY(leaderboard_week) \
    KEY(leaderboard_month) \
    KEY(leaderboard_alltime) \
    KEY(leaderboard_choose_name_title) \
    KEY(leaderboard_choose_name_description) \
    KEY(leaderboard_choose_name_placeholder) \
    KEY(leaderboard_choose_name_button) \
    KEY(leaderboard_choose_name_note) \
    KEY(luckyspin_spin_title) \
    KEY(luckyspin_free_spin_in) \
    KEY(luckyspin_refill_hearts) \
    KEY(store_title) \
    KEY(store_free_coins_strip) \
    KEY(store_our_games) \
    KEY(store_get_coins) \
    KEY(store_collect) \
    KEY(store_download) \
    KEY(store_whatsapp) \
    KEY(watch_video_title) \
    KEY(watch_video_description) \
    KEY(watch_video_button) \
    KEY(no_ads_available_title) \
    KEY(no_ads_available_button) \
    KEY(notification_onboarding_15min_title) \
    KEY(notification_onboarding_15min_description) \
    KEY(notification_onboarding_day1_title) \
    KEY(notification_onboarding_day1_description) \
    KEY(notification_onboarding_day2_title) \
    KEY(notification_onboarding_day2_description) \
    KEY(notification_onboarding_day3_title) \
    KEY(notification_onboarding_day3_description) \
    KEY(notification_day7ghost_title) \
    KEY(notification_day7ghost_description) \
    KEY(notification_day30ghost_title) \
    KEY(notification_day30ghost_description) \
    KEY(notification_hearts_refill_title) \
    KEY(notification_hearts_refill_description) \
    KEY(notification_lucky_wheel_title) \
    KEY(notification_lucky_wheel_description) \
    KEY(notification_lucky_wheel_reminder_title) \
    KEY(notification_lucky_wheel_reminder_description) \
    KEY(notification_collect_popup_title) \
    KEY(notification_collect_popup_description) \
    KEY(notification_collect_popup_button) \
    KEY(position_goalkeeper) \
    KEY(position_defender) \
    KEY(position_midfielder) \
    KEY(position_forward) \
    KEY(ads_consent_title) \
    KEY(ads_consent_description) \
    KEY(ads_consent_allow) \
    KEY(ads_consent_decline)

namespace game {

// The game's texts in twelve languages. Each key holds one string per language slot;
// the table is compiled in, read-only, and looked up by a plain index. The lookups
// apply the text direction of the current slot: Hebrew through the widget's
// right-to-left mode, Arabic by shaping the letters into display order.
class Languagecontroller {
public:
    static constexpr int LanguageCount = 12;
    static constexpr int HebrewSlot = 8;
    static constexpr int ArabicSlot = 9;

    using Translations = std::array<std::string_view, LanguageCount>;

    static constexpr std::array<std::string_view, LanguageCount> language_code{
        "en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"};

#define BREVANTA_DECLARE_LANGUAGE_KEY(name) static const Translations name;
    BREVANTA_LANGUAGE_KEYS(BREVANTA_DECLARE_LANGUAGE_KEY)
#undef BREVANTA_DECLARE_LANGUAGE_KEY

    struct Key {
        std::string_view name;
        const Translations* strings;
    };
    // Every key with its name, in catalogue order.
    static std::span<const Key> AllKeys();

    // The key's string in the current slot, with no direction handling (notifications,
    // texts that are joined before they reach a widget).
    static std::string_view Text(const Translations& key);

    // startText + the key's string + addOnText, with the current slot's direction.
    // No digit fix: a caller that adds a number applies FixRTLNumbers itself.
    static LocalizedText Localize(const Translations& translate, std::string_view addOnText = {},
                                  std::string_view startText = {});
    // The key's string with amount in place of "{0}", then addOnText; digits fixed.
    static LocalizedText LocalizeWithNumberMiddle(const Translations& translate,
                                                  std::string_view addOnText, std::int32_t amount);
    // A ready string from outside the table (a name from cloud data), with the same handling.
    static LocalizedText LocalizeSingleString(std::string_view translate);

    // The same three, straight into a text widget.
    static void Localize(engine::Text& text, const Translations& translate,
                         std::string_view addOnText = {}, std::string_view startText = {});
    static void LocalizeWithNumberMiddle(engine::Text& text, const Translations& translate,
                                         std::string_view addOnText, std::int32_t amount);
    static void LocalizeSingleString(engine::Text& text, std::string_view translate);
    // Puts a localized text on a widget: its string and direction, and its character
    // spacing where the language sets one (the widget keeps its own otherwise).
    static void Show(engine::Text& text, const LocalizedText& localized);

    // In Hebrew, reverses each run of digits and Latin letters longer than one character,
    // so that the widget's right-to-left layout shows it the right way round. Any other
    // slot gets the text back unchanged.
    static std::string FixRTLNumbers(std::string_view rtl);
    // The characters (code points) of s in reverse order.
    static std::string ReverseString(std::string_view s);
    // Composite formatting with one argument: every "{0}" becomes the argument.
    static std::string Format(std::string_view pattern, std::string_view argument);

private:
    static LocalizedText WithDirection(std::string text);
};

}  // namespace game
