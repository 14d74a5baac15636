#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class PopUp;

// Every dialog of the game, created by string id from a registry of builders. Only one popup is
// on screen at a time: one requested while another is open is built at once, hidden and queued,
// and shown when the ones before it have closed, in the order they were requested.
//
// One per main scene. Put it on a full-screen node above the screens: the popups are built under
// its own node (`popUpParent`).
class PopUpManager : public engine::Component {
public:
    // Builds a popup's tree into `node` (full screen, named after the id) and returns its PopUp.
    using Template = std::function<PopUp&(engine::Node& node)>;
    struct PopupInfo {
        std::string popupId;
        Template popup;
    };

    // The ids of the game's popups.
    static constexpr std::string_view kSettings = "settings";
    static constexpr std::string_view kResetGame = "reset_game";
    static constexpr std::string_view kStatistics = "statistics";
    static constexpr std::string_view kChangeLanguage = "change_language";
    static constexpr std::string_view kWriteToUs = "write_to_us_popup";
    static constexpr std::string_view kRateUs = "rate_us";
    static constexpr std::string_view kNoInternet = "no_internet";
    static constexpr std::string_view kLevelUnlocked = "level_unlocked";
    static constexpr std::string_view kLevelCompleted = "level_completed";
    static constexpr std::string_view kNewLevelOpen = "new_level_open";
    static constexpr std::string_view kOutOfHearts = "out_of_hearts";
    static constexpr std::string_view kWatchVideo = "watch_video";
    static constexpr std::string_view kNoAds = "no_ads";
    static constexpr std::string_view kNotifications = "notifications";
    static constexpr std::string_view kUserName = "user_name";
    static constexpr std::string_view kQuitChampion = "quit_champion";

    PopUpManager();
    ~PopUpManager() override;

    // The live manager, or null.
    static PopUpManager* Instance;

    std::vector<PopupInfo> popupInfos;
    // The layer every popup is created under: this component's node.
    engine::Node* popUpParent = nullptr;
    int openPopUpsCounter = 0;
    std::vector<PopUp*> waitingPopUps;
    engine::Signal<> popUpQueueEmpty;
    // The dark strip over the bottom of the screen shown while a popup is open; may be absent.
    engine::Node* bannerBGDark = nullptr;

    void RegisterPopup(std::string popupId, Template popup);
    // The registered template for the id, or null.
    const Template* GetPopupById(std::string_view id) const;

    // Creates the popup: shown at once when none is open, else hidden and queued. The caller may
    // set fields on it before it shows. Null (logged) for an id without a template.
    PopUp* Show(std::string_view id);
    template <class T>
    T* ShowAs(std::string_view id) {
        return dynamic_cast<T*>(Show(id));
    }
    // Called by PopUp::ClosePopUp only.
    void PopUpClose();

    // Openers without a value to hand over; a popup that takes one (the level of the unlock popup,
    // the rate-us delay, the no-internet retry) has its own opener beside its class, over ShowAs.
    PopUp* OpenSettingsPopup() { return Show(kSettings); }
    PopUp* OpenResetGamePopup() { return Show(kResetGame); }
    PopUp* OpenStatisticsPopup() { return Show(kStatistics); }
    PopUp* OpenChangeLanguagePopUp() { return Show(kChangeLanguage); }
    PopUp* OpenWriteToUsPopUp() { return Show(kWriteToUs); }
    PopUp* OpenLevelCompleted() { return Show(kLevelCompleted); }
    PopUp* OpenNewLevelOpen() { return Show(kNewLevelOpen); }
    PopUp* OpenOutOfHearts() { return Show(kOutOfHearts); }
    PopUp* OpenWatchVideo() { return Show(kWatchVideo); }
    PopUp* OpenNoAds() { return Show(kNoAds); }
    PopUp* OpenNotificationPopUp() { return Show(kNotifications); }
    PopUp* OpenUserNamePopUp() { return Show(kUserName); }
    PopUp* OpenQuitChampionPopUp() { return Show(kQuitChampion); }

    // The popup on screen (not closing), or null.
    PopUp* Current() const;

protected:
    void Awake() override;

private:
    friend class PopUp;
    // A popup's node is going away. One that was shown and never closed counts as closed, so the
    // popups after it still show; a queued one leaves the queue.
    void ForgetUnclosed(PopUp& popup);
    void ForgetQueued(const PopUp& popup);
};

}  // namespace game
