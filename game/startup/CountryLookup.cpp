/*
 * Asks a web service for the player's country and keeps the answer in the profile. Start sends one
 * GET; its callback passes the body through MapAnswer before anything reaches GameData, so a
 * failed request or an unusable body leaves the stored code as it was.
 */
#include "game/startup/CountryLookup.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/RunServices.h"
#include "game/state/GameData.h"

namespace game {

// The size must be exactly two bytes: "PT" passes, while "pt" or "PT" with a line break after it
// gives nothing.
std::optional<std::string> CountryLookup::MapAnswer(std::string_view body) {
    // A code travels to the leaderboard server and names a flag picture: letters only.
    if (body.size() != 2 || !std::isupper(static_cast<unsigned char>(body[0])) ||
        !std::isupper(static_cast<unsigned char>(body[1])))
        return std::nullopt;
    const std::string code(body);
    // "GP" is stored as "FR"; "DE" matches no case and comes back unchanged.
    if (code == "RE" || code == "GP" || code == "YT") return "FR";
    if (code == "UK") return "GB";
    if (code == "AX") return "FI";
    return code;
}

void CountryLookup::Start() {
    engine::IHttp* http = RunServices::Current().http;
    const std::string link = CloudSettings::Instance().ipLink;
    if (!http || link.empty()) return;
    http->Get(link, kTimeoutSeconds, [](engine::HttpResult answer) {
        if (!answer.ok || answer.body.empty()) {
            engine::Log::Info("the country lookup failed: " + answer.message);
            return;
        }
        const auto code = MapAnswer(answer.body);
        if (!code) {
            engine::Log::Warning("the country lookup answered " + std::to_string(answer.body.size()) +
                                 " bytes, not a two-letter code");
            return;
        }
        GameData::Instance().countryCode = *code;
    });
}

}  // namespace game
