/*
 * Every way out of the game ends in one call to the platform's URL opener. The legal pages, the
 * remotely configured developer page and the store page, whose address ends in this build's
 * package id, share the pause mark and the failure result of that call.
 */
#include "game/startup/LinkOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/startup/RunServices.h"

namespace game {

bool LinkOpener::OpenURL(std::string_view url) {
    // The mark goes on the run-wide manager, which is still there when the player comes back.
    if (GameHelper::instance) GameHelper::instance->pauseFromAds = true;
    const engine::UrlOpener* urls = RunServices::Current().urls;
    if (!urls) {
        engine::Log::Warning("no way to open " + std::string(url) + " on this platform");
        return false;
    }
    return urls->Open(url);
}

bool LinkOpener::OpenTermOfUse() { return OpenURL(kTermsOfUseUrl); }

bool LinkOpener::OpenPrivacyPolicy() { return OpenURL(kPrivacyPolicyUrl); }

bool LinkOpener::OpenDeveloperPage() { return OpenURL(CloudSettings::Instance().androidDeveloperPage); }

std::string LinkOpener::StorePageUrl() { return "https://play.google.com/store/apps/details?id=" + engine::PackageId(); }

bool LinkOpener::OpenStorePage() { return OpenURL(StorePageUrl()); }

}  // namespace game
