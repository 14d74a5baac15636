/*
 * Declares the names under which the game reports its analytics and the calls that send them.
 * Callers either use a typed logger, which knows its event and parameter keys, or pass an event
 * name to one of the three general calls. Those differ in what they attach: nothing, the caller's
 * own list, or the language and database. The calls are static and share one sink, so no instance
 * is needed, but UseSink must have supplied a sink before anything can be delivered.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/IAnalyticsSink.h"

namespace game {

// The analytics facade: every event the game reports, with its parameter names and
// the lists the typed loggers build. Almost every event ends with "language" and
// "database". Nothing is sent until the hosted services have started
// (ServicesBootstrap::isServicesInit); an event before that is dropped, not queued.
class EventsManager {
public:
    // Not owned; nullptr drops every event.
    static void UseSink(IAnalyticsSink* sink);

    // Parameter names.
    static constexpr std::string_view ParameterLanguage = "language";
    // Filled from the profile's current database name at the moment of logging.
    static constexpr std::string_view ParameterDB = "database";
    // Shared by several events: the count of a finished question, the count of a wheel spin, and
    // the rating given in rate_us.
    static constexpr std::string_view ParameterCount = "count";
    // Its meaning depends on the event: where a rewarded ad was started, an ad's format, a missing
    // flag or a save error.
    static constexpr std::string_view ParameterFrom = "from";
    // Holds the answer in the question events, but the function name in event_bug.
    static constexpr std::string_view ParameterAnswer = "answer";
    // In event_bug the caller supplies this text; in user_status it is the profile's game version.
    static constexpr std::string_view ParameterVersion = "version";
    // Sent only with user_status, beside the present version, so the two can be compared.
    static constexpr std::string_view ParameterfirstVersion = "first_version";
    static constexpr std::string_view ParameterAdSource = "source";
    static constexpr std::string_view ParameterAppName = "app_name";

    // Events with their own parameters (sent by the typed loggers below).
    static constexpr std::string_view EventFinishQuestion = "finish_question";
    static constexpr std::string_view EventFinishQuestionChampion = "finish_question_champion";
    static constexpr std::string_view EventFailedIn5Tries = "failed_in_5_tries";
    static constexpr std::string_view EventBug = "event_bug";
    // The text sent differs from the constant's name here and in the next one, so search reports
    // by the value. Changing the value would split the event's history in two.
    static constexpr std::string_view EventRewardedFinish = "vidora_rewarded_finish";
    static constexpr std::string_view EventRewardedFailed = "vidora_rewarded_failed";
    static constexpr std::string_view EventAdSource = "ad_source";
    static constexpr std::string_view EventSpinWheel = "spin_wheel";
    static constexpr std::string_view EventRateUs = "rate_us";
    static constexpr std::string_view EventMissingFlag = "missing_flag";
    static constexpr std::string_view EventUserStatus = "user_status";
    static constexpr std::string_view EventErrorWhileSaving = "error_while_saving";
    static constexpr std::string_view EventOurAppClickOnDownload = "ourapp_click_on_download";
    static constexpr std::string_view EventOurAppClickOnCollect = "ourapp_click_on_collect";

    // Events with only "language" and "database" (LogEventWithLanguageParameter).
    static constexpr std::string_view EventGain5Stars = "gain_5_stars";
    // A new milestone needs a constant here and a row in StarMilestoneEvent, whose array size of 8
    // must grow with it.
    static constexpr std::string_view EventGain10Stars = "gain_10_stars";
    static constexpr std::string_view EventGain20Stars = "gain_20_stars";
    static constexpr std::string_view EventGain50Stars = "gain_50_stars";
    static constexpr std::string_view EventGain100Stars = "gain_100_stars";
    static constexpr std::string_view EventGain250Stars = "gain_250_stars";
    static constexpr std::string_view EventGain500Stars = "gain_500_stars";
    static constexpr std::string_view EventGain1000Stars = "gain_1000_stars";
    // Nothing in this class remembers whether an event was sent before, so the caller must make
    // sure a first or fifth occasion is reported once.
    static constexpr std::string_view EventFirstRewarded = "first_rewarded";
    static constexpr std::string_view EventFirstInterstitial = "first_interstitial";
    static constexpr std::string_view EventUserShowFiveInterstitial = "user_show_five_interstitial";
    static constexpr std::string_view EventConsentError = "consent_error";
    static constexpr std::string_view EventFormError = "form_error";
    static constexpr std::string_view EventFirstSpin = "first_spin";
    static constexpr std::string_view EventLeaderBoardOpen = "leader_board_open";
    static constexpr std::string_view EventClickFacebook = "click_facebook";
    static constexpr std::string_view EventClickInstagram = "click_instagram";
    static constexpr std::string_view EventClickTiktok = "click_tiktok";
    static constexpr std::string_view EventClickYoutube = "click_youtube";
    static constexpr std::string_view EventClickWhatsapp = "click_whatsapp";
    static constexpr std::string_view EventApiClockFailInternetFail = "api_clock_fail_internet_fail";
    static constexpr std::string_view EventApiClockFailInternetSuccess =
        "api_clock_fail_internet_success";
    static constexpr std::string_view EventFailedBeforeLoginFire = "failed_before_login_fire";
    static constexpr std::string_view EventConnectionFailedFire = "connection_failed_fire";

    // Events without parameters, reported while a save file loads.
    static constexpr std::string_view EventErrorLoadFromNewFile = "error_load_from_new_file";
    // Meant for LogEventWithOutParameters, which does not read the profile for a language or
    // database.
    static constexpr std::string_view EventErrorLoadFromExtraFile = "error_load_from_extra_file";
    static constexpr std::string_view EventErrorFilesNotFound = "error_files_not_found";

    static void LogEventWithOutParameters(std::string_view eventName);
    // Sends the list exactly as given, so a caller that wants the language or database must add
    // them itself.
    static void LogEventWithParameters(std::string_view eventName,
                                       const std::vector<AnalyticsParameter>& parameters);
    // Reads the language and database when called, so an event logged after a language change
    // carries the new one.
    static void LogEventWithLanguageParameter(std::string_view eventName);

    // Shares its parameters with the champion logger below; only the event name tells the two
    // apart.
    static void LogEventQuestionFinish(int count, std::string_view answer);
    static void LogEventQuestionFinishChampion(int count, std::string_view answer);
    static void LogEventFailedIn5Tries(std::string_view answer);
    static void LogEventBug(std::string_view functionName, std::string_view version);
    static void LogEventRewardedFinish(std::string_view rewardedFrom);
    static void LogEventRewardedFail(std::string_view from);
    static void LogEventAdSource(std::string_view source, std::string_view format);
    static void LogEventSpinWheel(int count);
    // The rating is passed on unchecked; no range is enforced here.
    static void LogEventRateUs(int rate);
    static void LogEventMissingFlag(std::string_view flag);
    // Takes no arguments because both versions come from the profile.
    static void LogEventUserStatus();
    static void LogEventErrorWhileSaving(std::string_view error);
    static void LogEventOurGamesClickOnDownLoad(std::string_view appName);
    static void LogEventOurGamesClickOnCollect(std::string_view appName);

    // The "gain_N_stars" event for a star total that is exactly one of the milestones.
    static std::optional<std::string_view> StarMilestoneEvent(int starTotal);

private:
    // The typed loggers and the language call all go through here, so a parameter added to it
    // reaches each of them at once.
    static void LogWithCommon(std::string_view eventName, std::vector<AnalyticsParameter> own);
};

}  // namespace game
