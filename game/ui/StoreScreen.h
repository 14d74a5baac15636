#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "game/features/OurGamesPromotion.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;
class MainMenuController;

// The free-coins store, an overlay over the screens: a rewarded video for 50 coins, a one-time
// 100 coins for visiting each of the studio's social pages, 200 once for sharing the game, and
// up to two of the studio's other apps, whose install reward is paid once.
//
// Nodes: Store/Card/Title, Store/Card/Scroll/Content/Strip | Video | Facebook | Instagram | TikTok |
// YouTube | WhatsApp (each with Go) | OurGames | Game1 | Game2 (each with Button), Store/Close.
class StoreScreen : public engine::Component {
public:
    // What the store asks of the desktop; tests give stand-ins.
    struct Services {
        std::function<bool(std::string_view url)> openUrl;
        OurGamesPromotion::InstalledCheck isInstalled;
        // Shares the text with the game's picture; true when it was shared.
        std::function<bool(std::string_view text)> share;
        std::string ownPackage;
        // Fetches an icon the game does not carry; empty: none is fetched.
        std::function<void(const std::string& url, std::function<void(std::string bytes)> done)> download;
    };
    // The running application's browser, XDG application folders, clipboard and pictures folder.
    static Services DesktopServices();

    StoreScreen(Services services, MainMenuController& menu);
    ~StoreScreen() override;

    // Builds the overlay into `parent` (hidden) and returns its root.
    static engine::Node& Build(engine::Node& parent, MainMenuController& menu, Services services = DesktopServices());

    enum class Network { facebook, instagram, tiktok, youtube, whatsapp };
    static constexpr std::size_t kNetworks = 5;
    static constexpr std::int32_t kVideoCoins = 50;
    static constexpr std::int32_t kPageCoins = 100;
    static constexpr std::int32_t kShareCoins = 200;

    void WatchClick();
    void OpenFacebookPage() { OpenPage(Network::facebook); }
    void OpenInstagramPage() { OpenPage(Network::instagram); }
    void OpenTikTokPage() { OpenPage(Network::tiktok); }
    void OpenYoutubePage() { OpenPage(Network::youtube); }
    void OpenWhatsappPage();
    // The download or collect button of a promotion cell (0 or 1).
    void GameClick(int slot);
    // The app came back to the front: pays the pages visited, and looks for apps installed meanwhile.
    void OnReturnToApp();

    // Shows each network that has a link, the share row first, paid ones without their amount.
    void SetSocialRows();

    std::array<bool, kNetworks> clicked{};
    // Read when used, so a test may replace them before the store first shows.
    Services services;
    OurGamesPromotion promotion;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct Row {
        engine::Node* node = nullptr;
        engine::Node* amount = nullptr;
        KitButton* go = nullptr;
    };
    struct Cell {
        engine::Node* node = nullptr;
        engine::Text* name = nullptr;
        engine::Text* reward = nullptr;
        engine::Image* icon = nullptr;
        engine::Node* loader = nullptr;
        KitButton* button = nullptr;
        std::string iconName;
    };

    void OpenPage(Network network);
    // Opens a web address from the remote settings; anything else is refused and logged.
    bool OpenURL(const std::string& url);
    void FillCellsOnScreen();
    void FillCell(int slot);
    void LoadIcon(int slot, const std::string& fileName);
    void ShowIcon(int slot, const std::string& fileName, engine::TextureHandle texture);
    engine::Routine Collapse(int slot);

    MainMenuController& menu;
    std::array<Row, kNetworks> rows;
    Row video;
    std::array<Cell, 2> cells;
    engine::Node* card = nullptr;
    engine::Node* ourGamesHeader = nullptr;
    engine::AppLifecycle::ListenerId lifecycleListener = 0;

    friend struct StoreBuilder;
};

}  // namespace game
