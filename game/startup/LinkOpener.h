#pragma once

#include <string>
#include <string_view>

namespace game {

// The game's ways out to outside pages: the legal pages, the studio's apps and the game's page in
// the store.
class LinkOpener {
public:
    static constexpr std::string_view kTermsOfUseUrl = "https://brevanta.app/terms";
    static constexpr std::string_view kPrivacyPolicyUrl = "https://brevanta.app/privacy";

    // Opens an address in the browser or the store. The player leaves the game for it, so the
    // return is marked as one from an outside page, not a new session. False (logged) when the
    // address was refused or nothing could open it.
    static bool OpenURL(std::string_view url);
    static bool OpenTermOfUse();
    static bool OpenPrivacyPolicy();
    // The store page that lists the studio's apps (remote settings).
    static bool OpenDeveloperPage();
    // The game's own page in the store, where a player rates it.
    static bool OpenStorePage();
    static std::string StorePageUrl();
};

}  // namespace game
