/*
 * Turns typed calls into named analytics events and passes them to the current sink. A typed
 * logger builds its own parameters, LogWithCommon adds the language and database, and Send makes
 * the final decision to deliver or drop. Calls that log without parameters or with a ready list
 * skip the common pair. The sink is shared by the whole program and can be replaced at any time.
 */
#include "game/services/EventsManager.h"

#include <array>
#include <utility>

#include "game/services/Languagecontroller.h"
#include "game/services/ServicesProfile.h"
#include "game/startup/ServicesBootstrap.h"

namespace game {

namespace {

IAnalyticsSink* sink = nullptr;

void Send(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
    // Checked for each event, so the sink may be installed before the services start; events begin
    // to flow once both conditions hold.
    if (!ServicesBootstrap::isServicesInit || !sink) return;
    sink->LogEvent(eventName, parameters);
}

AnalyticsParameter Parameter(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}

// Numbers travel as decimal text, so a count of 3 is sent as the string 3.
AnalyticsParameter Parameter(std::string_view name, int value) {
    return {std::string(name), std::to_string(value)};
}

}  // namespace

void EventsManager::UseSink(IAnalyticsSink* newSink) { sink = newSink; }

void EventsManager::LogEventWithOutParameters(std::string_view eventName) { Send(eventName, {}); }

void EventsManager::LogEventWithParameters(std::string_view eventName,
                                           const std::vector<AnalyticsParameter>& parameters) {
    Send(eventName, parameters);
}

void EventsManager::LogEventWithLanguageParameter(std::string_view eventName) {
    LogWithCommon(eventName, {});
}

// Takes the list by value because it appends to it. A finished question goes out as count, answer,
// language, database, in that order.
void EventsManager::LogWithCommon(std::string_view eventName, std::vector<AnalyticsParameter> own) {
    // The profile is read before Send checks whether the event can go out, so it must be able to
    // answer even for an event that is then dropped. The current language must be a valid index
    // into the code table.
    own.push_back(Parameter(ParameterLanguage,
                            Languagecontroller::language_code[ServicesProfile::CurrentLanguage()]));
    own.push_back(Parameter(ParameterDB, ServicesProfile::CurrentDataBaseName()));
    LogEventWithParameters(eventName, own);
}

void EventsManager::LogEventQuestionFinish(int count, std::string_view answer) {
    LogWithCommon(EventFinishQuestion,
                  {Parameter(ParameterCount, count), Parameter(ParameterAnswer, answer)});
}

void EventsManager::LogEventQuestionFinishChampion(int count, std::string_view answer) {
    LogWithCommon(EventFinishQuestionChampion,
                  {Parameter(ParameterCount, count), Parameter(ParameterAnswer, answer)});
}

void EventsManager::LogEventFailedIn5Tries(std::string_view answer) {
    LogWithCommon(EventFailedIn5Tries, {Parameter(ParameterAnswer, answer)});
}

// The function name travels under the answer key, so reports on this event must look for it there.
void EventsManager::LogEventBug(std::string_view functionName, std::string_view version) {
    LogWithCommon(EventBug,
                  {Parameter(ParameterAnswer, functionName), Parameter(ParameterVersion, version)});
}

void EventsManager::LogEventRewardedFinish(std::string_view rewardedFrom) {
    LogWithCommon(EventRewardedFinish, {Parameter(ParameterFrom, rewardedFrom)});
}

void EventsManager::LogEventRewardedFail(std::string_view from) {
    LogWithCommon(EventRewardedFailed, {Parameter(ParameterFrom, from)});
}

// The ad's format goes under the from key and its source under the source key; swapping the two
// arguments would still compile.
void EventsManager::LogEventAdSource(std::string_view source, std::string_view format) {
    LogWithCommon(EventAdSource,
                  {Parameter(ParameterFrom, format), Parameter(ParameterAdSource, source)});
}

void EventsManager::LogEventSpinWheel(int count) {
    LogWithCommon(EventSpinWheel, {Parameter(ParameterCount, count)});
}

void EventsManager::LogEventRateUs(int rate) {
    LogWithCommon(EventRateUs, {Parameter(ParameterCount, rate)});
}

void EventsManager::LogEventMissingFlag(std::string_view flag) {
    LogWithCommon(EventMissingFlag, {Parameter(ParameterFrom, flag)});
}

void EventsManager::LogEventUserStatus() {
    LogWithCommon(EventUserStatus,
                  {Parameter(ParameterfirstVersion, ServicesProfile::GameFirstVersion()),
                   Parameter(ParameterVersion, ServicesProfile::GameVersion())});
}

void EventsManager::LogEventErrorWhileSaving(std::string_view error) {
    LogWithCommon(EventErrorWhileSaving, {Parameter(ParameterFrom, error)});
}

void EventsManager::LogEventOurGamesClickOnDownLoad(std::string_view appName) {
    LogWithCommon(EventOurAppClickOnDownload, {Parameter(ParameterAppName, appName)});
}

void EventsManager::LogEventOurGamesClickOnCollect(std::string_view appName) {
    LogWithCommon(EventOurAppClickOnCollect, {Parameter(ParameterAppName, appName)});
}

// Only names the event; logging it is up to the caller. The match is exact: 10 gives the ten star
// event and 11 gives none, so a total that goes from 9 to 11 passes the milestone silently.
std::optional<std::string_view> EventsManager::StarMilestoneEvent(int starTotal) {
    static constexpr std::array<std::pair<int, std::string_view>, 8> milestones{{
        {5, EventGain5Stars},
        {10, EventGain10Stars},
        {20, EventGain20Stars},
        {50, EventGain50Stars},
        {100, EventGain100Stars},
        {250, EventGain250Stars},
        {500, EventGain500Stars},
        {1000, EventGain1000Stars},
    }};
    for (const auto& [stars, event] : milestones)
        if (stars == starTotal) return event;
    return std::nullopt;
}

}  // namespace game
