/*
 * Runs the store, where coins come from rewarded videos, visits to social pages, sharing, and
 * installing the studio's other games. Build creates all rows and two game cells; OnEnable then
 * decides from CloudSettings and GameData which of them show. A page visit is noted in `clicked`
 * and paid in OnReturnToApp, while a share is paid in its own handler. Game offers live in the
 * slots of `promotion`: FillCellsOnScreen draws them, GameClick opens the download or collects,
 * and Collapse closes the gap before drawing again. Links, installed apps, sharing and downloads
 * go through the functions in `services`.
 */
#include "game/ui/StoreScreen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/FileWriteQueue.h"
#include "engine/platform/InstalledApps.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/features/AdsManager.h"
#include "game/features/WebAddress.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/ShareSheet.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/CoinReward.h"
#include "game/ui/MainMenuController.h"

namespace game {

using engine::RectTransform;
using L = Languagecontroller;

namespace {

constexpr engine::Vec2 kRow{940, 150};
constexpr float kIcon = 96;
constexpr float kBannerClearance = 220;
constexpr double kCollapseWait = 0.3;
constexpr double kCollapseSeconds = 0.5;

// What the code needs to know about one social network, so that building, sorting and paying the
// rows can share the same code.
struct NetworkInfo {
    const char* key;   // in `socialLinks`
    const char* name;  // the row's node and its shown name
    std::string_view icon;
    std::int32_t coins;
    // A pointer to the profile's flag for this network. `profile.*(info.paid)` reads or sets it
    // without a branch for each network.
    bool GameData::*paid;
    std::string_view event;
};

// Indexed by the value of StoreScreen::Network, as are `rows` and `clicked`, so the entries must
// stand in the order of that enum. An entry missing at the end would have a null key, which
// SetSocialRows compares with a string.
constexpr std::array<NetworkInfo, StoreScreen::kNetworks> kNetworkInfo{{
    {"facebook", "Facebook", Icons::facebook, StoreScreen::kPageCoins, &GameData::isFacebookPrizeCollect,
     EventsManager::EventClickFacebook},
    {"instagram", "Instagram", Icons::instagram, StoreScreen::kPageCoins, &GameData::isInstagramPrizeCollect,
     EventsManager::EventClickInstagram},
    {"tiktok", "TikTok", Icons::tiktok, StoreScreen::kPageCoins, &GameData::isTikTokPrizeCollect,
     EventsManager::EventClickTiktok},
    {"youtube", "YouTube", Icons::youtube, StoreScreen::kPageCoins, &GameData::isYoutubePrizeCollect,
     EventsManager::EventClickYoutube},
    {"whatsapp", "WhatsApp", Icons::whatsapp, StoreScreen::kShareCoins, &GameData::isWhatsAppPrizeCollect,
     EventsManager::EventClickWhatsapp},
}};

const NetworkInfo& Info(StoreScreen::Network network) { return kNetworkInfo[static_cast<std::size_t>(network)]; }

// A plain file name (no folder, no "..") for a picture named by the remote settings.
bool IsPlainFileName(std::string_view name) {
    // The emptiness test comes first because front() needs a character. LoadIcon joins the name to
    // the resource and save folders, and a name with a separator or a leading dot could lead out
    // of them.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The anchor serves as the pivot too, so a node anchored to an edge lies with its own edge there
// and `at` is the distance between the two. Returns the node so that calls can be nested.
engine::Node& Fixed(engine::Node& node, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
    node.SetTransform(RectTransform::Fixed(anchor, at, size, anchor));
    return node;
}

}  // namespace

// Builds the rows; a friend so the screen's parts stay private.
struct StoreBuilder {
    static bool Rtl() { return LanguageUtilities::IsRightToLeft(); }
    // x of the start and end sides of a row, mirrored in right-to-left languages.
    static float Start() { return Rtl() ? 1.0f : 0.0f; }
    static float End() { return Rtl() ? 0.0f : 1.0f; }
    // Positive distances run from the start side towards the end side. An item at the start passes
    // a positive value, one at the end a negative: Inward(-20) at End() is 20 to the left of the
    // right edge, or in a right-to-left language 20 to the right of the left edge.
    static float Inward(float distance) { return Rtl() ? -distance : distance; }

    // A row: a panel the player taps, its icon, its name, an amount of coins and a round button.
    static StoreScreen::Row BuildRow(engine::Node& content, const char* name, std::string_view icon,
                                     std::string title, std::int32_t coins, std::string_view goIcon,
                                     std::function<void()> action) {
        engine::Image& panel = BuildPanel(content, name, Role::surfaceRaised);
        engine::Node& row = panel.GetNode();
        row.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, kRow, {0.5f, 0}));
        auto& tap = row.AddComponent<engine::Button>();
        // Copied here, because the round button below needs the action as well and takes it by
        // move. Tapping the row or the button does the same thing.
        tap.onClick.Connect(action);
        Fixed(BuildIcon(row, "Icon", icon, kIcon).GetNode(), {Start(), 0.5f}, {Inward(30), 0}, {kIcon, kIcon});
        engine::Text& label = BuildRawLabel(row, "Name", std::move(title),
                                            {.size = Style::body, .align = Rtl() ? engine::TextAlign::Right : engine::TextAlign::Left,
                                             .bold = true, .minSize = Style::caption},
                                            true);
        Fixed(label.GetNode(), {Start(), 0.5f}, {Inward(150), 0}, {420, 90});
        engine::Node& amount = row.CreateChild("Amount");
        // Ends 170 in from the end side, clear of the round button, which takes up the stretch
        // from 20 to 130.
        Fixed(amount, {End(), 0.5f}, {Inward(-170), 0}, {220, 90});
        Fixed(BuildIcon(amount, "Coin", Icons::coin, 64).GetNode(), {Start(), 0.5f}, {0, 0}, {64, 64});
        Fixed(BuildRawLabel(amount, "Text", std::to_string(coins),
                            {.size = Style::heading, .color = Role::gold, .align = engine::TextAlign::Center, .bold = true})
                  .GetNode(),
              {End(), 0.5f}, {0, 0}, {150, 90});
        KitButton& go = BuildIconButton(row, "Go", goIcon, 110);
        Fixed(go.GetNode(), {End(), 0.5f}, {Inward(-20), 0}, {110, 110});
        go.onClick.Connect(std::move(action));
        // Plain pointers into the node tree, which owns the parts. The screen uses them to hide a
        // row or its amount and to place payments at the button.
        return {&row, &amount, &go};
    }

    static engine::Text& Header(engine::Node& content, const char* name, const L::Translations& key) {
        engine::Node& strip = content.CreateChild(name);
        strip.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kRow.x, 90}, {0.5f, 0}));
        return BuildLabel(strip, "Text", key, {.size = Style::heading, .color = Role::gold, .bold = true, .minSize = Style::caption});
    }

    // Builds an empty cell. Its name, reward, picture and button text come from FillCell, so the
    // same cell can show one game after another.
    static void BuildCell(StoreScreen& screen, engine::Node& content, int slot) {
        StoreScreen::Cell& cell = screen.cells[static_cast<std::size_t>(slot)];
        engine::Image& panel = BuildPanel(content, slot == 0 ? "Game1" : "Game2", Role::surfaceRaised);
        engine::Node& node = panel.GetNode();
        node.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kRow.x, 200}, {0.5f, 0}));
        // Collapse uses this group to make the cell vanish before its height shrinks.
        node.AddComponent<engine::OpacityGroup>();
        cell.node = &node;
        engine::Image& frame = BuildPanel(node, "IconFrame", Role::background);
        Fixed(frame.GetNode(), {Start(), 0.5f}, {Inward(24), 0}, {150, 150});
        engine::Node& iconNode = frame.GetNode().CreateChild("Icon");
        iconNode.SetTransform(RectTransform::Stretch(8, 8, 8, 8));
        cell.icon = &iconNode.AddComponent<engine::Image>();
        cell.icon->SetRaycastTarget(false);
        // The picture stays off while the loader shows. An active loader means that the cell still
        // waits for its icon, and LoadIcon relies on this when a download arrives.
        iconNode.SetActive(false);
        cell.loader = &Fixed(BuildIcon(frame.GetNode(), "Loader", Icons::store, 90, Role::muted).GetNode(), {0.5f, 0.5f},
                             {0, 0}, {90, 90});
        const LabelStyle side{.size = Style::body, .align = Rtl() ? engine::TextAlign::Right : engine::TextAlign::Left,
                              .bold = true, .minSize = Style::caption};
        cell.name = &BuildRawLabel(node, "Name", "", side);
        Fixed(cell.name->GetNode(), {Start(), 1}, {Inward(200), -40}, {360, 70});
        LabelStyle reward = side;
        reward.size = Style::caption;
        reward.color = Role::gold;
        cell.reward = &BuildRawLabel(node, "Reward", "", reward);
        Fixed(cell.reward->GetNode(), {Start(), 0}, {Inward(200), 40}, {360, 60});
        cell.button = &BuildButton(node, "Button", ButtonKind::primary, L::store_collect, {320, 110});
        Fixed(cell.button->GetNode(), {End(), 0.5f}, {Inward(-24), 0}, {320, 110});
        // Captures the slot's number, not its game, so a tap acts on whatever the slot holds at
        // that moment.
        cell.button->onClick.Connect([&screen, slot] { screen.GameClick(slot); });
        node.SetActive(false);
    }
};

// The screen's links to the world outside it. The screen tests each function before calling it, so
// a caller may hand over a set with some left empty.
StoreScreen::Services StoreScreen::DesktopServices() {
    Services services;
    services.openUrl = [](std::string_view url) {
        engine::Application* app = engine::Application::Current();
        return app && app->GetPlatform().urls.Open(url);
    };
    // The InstalledApps object is made once and held by a shared pointer, because std::function
    // copies its callable and the copies should share one object.
    services.isInstalled = [apps = std::make_shared<engine::InstalledApps>(engine::ProcessEnvironment())](
                               std::string_view package) { return apps->IsInstalled(package); };
    services.share = [](std::string_view text) {
        // The picture is optional: if it can't be loaded, the text is shared alone. The share
        // counts as done when the text was copied.
        const auto picture = engine::Bitmap::Load(PackagedResources::Folder() / "interface" / "share_card.png");
        return ShareSheet::Share(text, picture ? &*picture : nullptr).textCopied;
    };
    // Without a running application the package name stays as it was and `download` stays empty;
    // LoadIcon then makes do with the files on disk.
    if (engine::Application* app = engine::Application::Current()) {
        services.ownPackage = app->GetPlatform().packageId;
        services.download = [](const std::string& url, std::function<void(std::string)> done) {
            engine::Application* running = engine::Application::Current();
            if (!running) return;
            // The reply comes later, so the address and the callback are moved or copied into the
            // handler. `done` runs for a 2xx reply alone; after a failure the cell simply keeps
            // its loader.
            running->GetPlatform().http->Get(url, 0, [url, done = std::move(done)](engine::HttpResult result) {
                if (!result.ok || result.status < 200 || result.status >= 300) {
                    engine::Log::Warning("store: the icon " + url + " did not download: " + result.message);
                    return;
                }
                done(std::move(result.body));
            });
        };
    }
    return services;
}

// The initializer of `promotion` reads services.ownPackage, and members are initialised in the
// order of their declaration, so `services` must stay declared before `promotion`. It reads the
// member because `given` has been moved from by then.
StoreScreen::StoreScreen(Services given, MainMenuController& mainMenu)
    : services(std::move(given)),
      promotion([this](std::string_view package) { return services.isInstalled && services.isInstalled(package); },
                services.ownPackage),
      menu(mainMenu) {}

StoreScreen::~StoreScreen() = default;

engine::Node& StoreScreen::Build(engine::Node& parent, MainMenuController& menu, Services services) {
    engine::Node& root = parent.CreateChild("Store", false);
    root.SetTransform(RectTransform::Stretch());
    auto& screen = root.AddComponent<StoreScreen>(std::move(services), menu);
    BuildBackground(root);

    engine::Image& card = BuildPanel(root, "Card", Role::surface);
    // The bottom stays clear of the dark strip the scene shows under an open store.
    card.GetNode().SetTransform(RectTransform::Stretch(Style::margin / 2, Style::margin, Style::margin / 2, kBannerClearance));
    card.GetNode().AddComponent<engine::OpacityGroup>();
    screen.card = &card.GetNode();
    BuildLabel(card.GetNode(), "Title", L::store_title, {.size = Style::title, .color = Role::gold, .bold = true})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 30}, {700, 110}, {0.5f, 0}));

    engine::Node& viewport = card.GetNode().CreateChild("Scroll");
    viewport.SetTransform(RectTransform::Stretch(0, 170, 0, 20));
    engine::Node& content = viewport.CreateChild("Content");
    // As wide as the viewport and hung from its top, with no height of its own. The
    // ContentSizeFitter takes the height from the rows, and so gives the ScrollView its range.
    content.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 0}});
    viewport.AddComponent<engine::ScrollView>(&content);
    auto& layout = content.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Vertical);
    layout.childAlignment = engine::ChildAlignment::UpperCenter;
    layout.spacing = 24;
    layout.padding = {0, 10, 0, 30};
    content.AddComponent<engine::ContentSizeFitter>();

    StoreBuilder::Header(content, "Strip", L::store_free_coins_strip);
    screen.video = StoreBuilder::BuildRow(content, "Video", Icons::video, std::string(L::Text(L::watch_video_title)),
                                          kVideoCoins, Icons::play, [&screen] { screen.WatchClick(); });
    // In the order of Network again: the loop below uses one index for the actions, kNetworkInfo
    // and `rows`.
    const std::array<std::function<void()>, kNetworks> actions{
        [&screen] { screen.OpenFacebookPage(); }, [&screen] { screen.OpenInstagramPage(); },
        [&screen] { screen.OpenTikTokPage(); },   [&screen] { screen.OpenYoutubePage(); },
        [&screen] { screen.OpenWhatsappPage(); }};
    for (std::size_t i = 0; i < kNetworks; ++i) {
        const NetworkInfo& info = kNetworkInfo[i];
        // This row shares a message where the others open a page, so its button shows another
        // icon.
        const bool share = static_cast<Network>(i) == Network::whatsapp;
        screen.rows[i] = StoreBuilder::BuildRow(content, info.name, info.icon, info.name, info.coins,
                                                share ? Icons::share : Icons::open, actions[i]);
        // Hidden until SetSocialRows finds a link for the network in the settings.
        screen.rows[i].node->SetActive(false);
    }
    StoreBuilder::Header(content, "OurGames", L::store_our_games);
    // Header returns the text inside the strip, but the whole strip has to be hidden and
    // collapsed, so it is looked up by name.
    screen.ourGamesHeader = content.Find("OurGames");
    screen.ourGamesHeader->SetActive(false);
    StoreBuilder::BuildCell(screen, content, 0);
    StoreBuilder::BuildCell(screen, content, 1);

    KitButton& close = BuildIconButton(root, "Close", Icons::close);
    close.GetNode().SetTransform(RectTransform::Fixed({StoreBuilder::End(), 0},
                                                      {StoreBuilder::Inward(-Style::margin * 1.5f), Style::margin * 1.5f},
                                                      {Style::iconButton, Style::iconButton}, {StoreBuilder::End(), 0}));
    close.onClick.Connect([&menu] { menu.CloseStore(); });
    return root;
}

void StoreScreen::Awake() {
    promotion.SetUp(GameData::Instance(), CloudSettings::Instance().ourGames);
    if (engine::Application* app = engine::Application::Current()) {
        // The listener captures `this`; OnDestroy must end the subscription with the number kept
        // here, or later events would reach a destroyed screen.
        lifecycleListener = app->GetPlatform().lifecycle.Subscribe([this](engine::LifecycleEvent event) {
            // A browser on the desktop opens beside the window: getting the focus back is the return too.
            const bool back = event == engine::LifecycleEvent::Foreground || event == engine::LifecycleEvent::FocusRegained;
            if (!back || !IsLive()) return;
            Utilities::WaitFrameFunction(*this, [this] { OnReturnToApp(); });
        });
    }
}

void StoreScreen::OnDestroy() {
    // 0 stands for no subscription, the case when Awake found no application.
    if (engine::Application* app = engine::Application::Current(); app && lifecycleListener != 0)
        app->GetPlatform().lifecycle.Unsubscribe(lifecycleListener);
}

void StoreScreen::OnEnable() {
    auto& fade = *card->GetComponent<engine::OpacityGroup>();
    // The last opening left the card opaque and at full size, so both are put back before the
    // tweens start from them.
    fade.SetAlpha(0);
    card->SetScale({Style::popupStartScale, Style::popupStartScale});
    engine::FadeTo(fade, 1, {.duration = Style::popupShow, .ease = engine::Ease::OutQuad});
    engine::ScaleTo(*card, {1, 1}, {.duration = Style::popupShow, .ease = engine::Ease::OutBack});
    menu.UpdateCoins();
    SetSocialRows();
    // Games may have been installed or removed while the store was closed. The check has to
    // precede FillCellsOnScreen, which chooses between collect and download by it.
    if (OurGamesPromotion::IsActive(CloudSettings::Instance().ourGames) && promotion.isGamesInit) {
        promotion.RecheckInstalled(GameData::Instance());
    }
    FillCellsOnScreen();
}

// Shows one row for each known network with a link, directly below the video row. WhatsApp,
// Facebook and Instagram lead, and the others follow in the map's key order: links for facebook,
// tiktok and whatsapp give whatsapp, facebook, tiktok.
void StoreScreen::SetSocialRows() {
    const std::map<std::string, std::string>& links = CloudSettings::Instance().socialLinks;
    std::vector<std::string> keys;
    for (const char* first : {"whatsapp", "facebook", "instagram"})
        if (links.contains(first)) keys.emplace_back(first);
    for (const auto& [key, link] : links)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    // All rows go off first, so that one whose link has left the settings doesn't stay.
    for (Row& row : rows) row.node->SetActive(false);
    const int videoPosition = video.node->SiblingIndex();
    const GameData& profile = GameData::Instance();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto info = std::find_if(kNetworkInfo.begin(), kNetworkInfo.end(),
                                       [&](const NetworkInfo& n) { return keys[i] == n.key; });
        // The settings may name a network that has no entry in the table; it gets no row.
        if (info == kNetworkInfo.end()) continue;
        Row& row = rows[static_cast<std::size_t>(info - kNetworkInfo.begin())];
        row.node->SetActive(true);
        // The video row is second, at index 1 after the strip, so the first network goes to 2 and
        // the next to 3.
        row.node->SetSiblingIndex(videoPosition + 1 + static_cast<int>(i));
        // Once paid, a row loses its amount but stays on screen, so its page can still be opened.
        row.amount->SetActive(!(profile.*(info->paid)));
    }
}

void StoreScreen::WatchClick() {
    // The row and its round button both lead here, so both are locked against a second request.
    Utilities::DisableButtonAfterClick(*video.go);
    Utilities::DisableButtonAfterClick(*video.node->GetComponent<engine::Button>());
    // The ad finishes later, when the store may be gone; the callback tests this before using
    // `this`.
    engine::NodeRef self(&GetNode());
    AdsManager::ShowRewardedAd(
        [this, self] {
            if (!self) return;
            EventsManager::LogEventRewardedFinish("video_Store");
            SoundController::Play(SoundController::kReward);
            PayCoins(kVideoCoins, video.go->GetNode());
            // The same total that PopUpWatchVideo reads, so a video watched in the store also
            // moves its bar.
            GameData::Instance().watchVideoAmount += 1;
        },
        {});
}

// Returns true only when the opener was called and reported success. Addresses other than http and
// https are refused with a warning.
bool StoreScreen::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("store: not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Set before the address opens, since the browser can take the focus from the game straight
    // away.
    if (GameHelper::instance) GameHelper::instance->pauseFromAds = true;
    return services.openUrl && services.openUrl(url);
}

void StoreScreen::OpenPage(Network network) {
    SoundController::Play(SoundController::kClick);
    // Only notes the visit and pays nothing; OnReturnToApp pays when the player comes back. It is
    // set before the browser opens, so the note is there whenever the focus returns.
    clicked[static_cast<std::size_t>(network)] = true;
    const auto& links = CloudSettings::Instance().socialLinks;
    const auto link = links.find(Info(network).key);
    if (link == links.end()) {
        engine::Log::Warning(std::string("store: no link for ") + Info(network).key);
        return;
    }
    OpenURL(link->second);
}

void StoreScreen::OpenWhatsappPage() {
    SoundController::Play(SoundController::kClick);
    const auto& links = CloudSettings::Instance().socialLinks;
    const auto link = links.find("whatsapp");
    // The translated message with the link straight after it. Without a link in the settings the
    // message goes alone.
    const std::string text = std::string(L::Text(L::store_whatsapp)) + (link != links.end() ? link->second : "");
    // The desktop's share is the clipboard and the pictures folder: the game stays in front.
    const bool shared = services.share && services.share(text);
    GameData& profile = GameData::Instance();
    // Sharing works as often as the player likes, but the coins come once.
    if (!shared || profile.isWhatsAppPrizeCollect) return;
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventClickWhatsapp);
    // Must be set before SetSocialRows below, which reads it to hide the amount.
    profile.isWhatsAppPrizeCollect = true;
    PayCoins(kShareCoins, rows[static_cast<std::size_t>(Network::whatsapp)].go->GetNode());
    SoundController::Play(SoundController::kGetPrize);
    SetSocialRows();
}

void StoreScreen::OnReturnToApp() {
    GameData& profile = GameData::Instance();
    // WhatsApp is left out because its handler pays on the spot.
    for (const Network network : {Network::facebook, Network::instagram, Network::tiktok, Network::youtube}) {
        const NetworkInfo& info = Info(network);
        // Pays for pages that were opened and not yet paid. The paid flag is what prevents a
        // second payment, as `clicked` isn't cleared here. If two pages were opened before the
        // return, both are paid.
        if (profile.*(info.paid) || !clicked[static_cast<std::size_t>(network)]) continue;
        EventsManager::LogEventWithLanguageParameter(info.event);
        profile.*(info.paid) = true;
        // The amount on the row comes from kNetworkInfo, where these four networks have kPageCoins
        // as well; the two have to agree.
        PayCoins(kPageCoins, rows[static_cast<std::size_t>(network)].go->GetNode());
        SoundController::Play(SoundController::kSocialMediaReward);
        SetSocialRows();
    }
    // The player may be back from installing one of the games, so its button can change from
    // download to collect.
    if (promotion.isGamesInit) {
        promotion.RecheckInstalled(profile);
        FillCellsOnScreen();
    }
}

void StoreScreen::FillCellsOnScreen() {
    const bool active = promotion.isGamesInit && OurGamesPromotion::IsActive(CloudSettings::Instance().ourGames);
    bool any = false;
    for (int slot = 0; slot < 2; ++slot) {
        // A cell shows when the promotion is running and its slot holds a game. The header needs
        // at least one such cell.
        const bool filled = active && promotion.slots[static_cast<std::size_t>(slot)].has_value();
        cells[static_cast<std::size_t>(slot)].node->SetActive(filled);
        if (filled) FillCell(slot);
        any = any || filled;
    }
    ourGamesHeader->SetActive(any);
    // The slots are already in display order; the cells follow them.
    if (any) cells[1].node->SetSiblingIndex(cells[0].node->SiblingIndex() + 1);
}

// The slot must hold a game, since the optional is dereferenced untested; FillCellsOnScreen calls
// this for filled slots only.
void StoreScreen::FillCell(int slot) {
    Cell& cell = cells[static_cast<std::size_t>(slot)];
    const OurGameEntry& entry = *promotion.slots[static_cast<std::size_t>(slot)];
    const std::string_view code = LanguageUtilities::GetCurrentLangString();
    L::LocalizeSingleString(*cell.name, OurGameEntry::ForLanguage(entry.appNames, code));
    L::LocalizeSingleString(*cell.reward, L::Format(L::Text(L::store_get_coins), std::to_string(entry.coins)));
    const std::string iconName = OurGameEntry::ForLanguage(entry.icons, code);
    // cell.iconName is set by ShowIcon once a picture is on screen. An unchanged icon is therefore
    // not loaded again, while one that failed has an empty name here and is tried again at the
    // next fill.
    if (iconName != cell.iconName) {
        cell.loader->SetActive(true);
        cell.icon->GetNode().SetActive(false);
        cell.iconName.clear();
        LoadIcon(slot, iconName);
    }
    // Colour and text follow the same test that GameClick makes, so the button says what a tap
    // will do.
    const bool installed = promotion.IsInstalled(entry);
    cell.button->SetRole(installed ? Role::pitch : Role::danger);
    if (engine::Text* text = cell.button->LabelText()) {
        if (auto* label = text->GetNode().GetComponent<Label>()) label->SetKey(installed ? L::store_collect : L::store_download);
    }
}

// Looks for the icon in three places: the packaged resources, the save folder with earlier
// downloads, and the network. The first two show it before this returns, a download shows it
// later, and if nothing works the loader stays.
void StoreScreen::LoadIcon(int slot, const std::string& fileName) {
    if (!IsPlainFileName(fileName)) {
        engine::Log::Warning("store: the icon name \"" + fileName + "\" is not a plain file name");
        return;
    }
    engine::Application* app = engine::Application::Current();
    if (!app) return;
    engine::Renderer& renderer = app->GetRenderer();
    std::string stem = fileName;
    // Lets the settings name an icon with or without its ending: "game.png" and "game" both look
    // for "game.png" among the packaged icons. The cached file keeps the name unchanged.
    if (stem.size() > 4 && stem.ends_with(".png")) stem.resize(stem.size() - 4);
    const std::filesystem::path packaged = PackagedResources::Folder() / "Icons" / (stem + ".png");
    const std::filesystem::path cached = app->GetPlatform().folders.saveFolder / fileName;
    for (const auto& file : {packaged, cached}) {
        std::error_code error;
        // The overload with an error code returns false for a missing or unreadable path instead
        // of throwing.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        // A file that can't be loaded as a picture doesn't end the search; the next place is
        // tried.
        if (const engine::TextureHandle texture = renderer.LoadImage(file)) {
            ShowIcon(slot, fileName, texture);
            return;
        }
    }
    const auto base = CloudSettings::Instance().ourGames.find("url");
    if (base == CloudSettings::Instance().ourGames.end() || !base->second.is_string() || !services.download) return;
    // Plain joining of two strings, so the base address has to bring its own closing slash.
    const std::string url = base->second.get<std::string>() + fileName;
    if (!IsWebAddress(url)) {
        engine::Log::Warning("store: not fetching the icon \"" + url + "\": not an http or https address");
        return;
    }
    engine::NodeRef self(&GetNode());
    // The callback holds copies of the slot, name and path, because this call has long returned
    // when the bytes arrive.
    services.download(url, [this, self, slot, fileName, cached](std::string bytes) {
        engine::Application* running = engine::Application::Current();
        if (!self || !running) return;
        // Decoded before anything is written, so bytes that are no picture don't end up in the
        // save folder.
        const engine::TextureHandle texture = running->GetRenderer().LoadImageFromMemory(bytes.data(), bytes.size());
        if (!texture) {
            engine::Log::Warning("store: the icon " + fileName + " is not a picture");
            return;
        }
        // If the loader is gone, the cell already shows a picture and keeps it; the download is
        // then just stored for later.
        if (cells[static_cast<std::size_t>(slot)].loader->ActiveSelf()) ShowIcon(slot, fileName, texture);
        // Moves the bytes away, so this has to come after the picture has been read from them.
        running->GetPlatform().fileWrites->Write(cached, std::move(bytes), [cached](engine::FileWriteQueue::Result written) {
            if (!written.ok) engine::Log::Warning("Error writing to file: " + written.message + " (" + cached.string() + ")");
        });
    });
}

// Puts the whole texture into the cell and marks the icon as loaded by hiding the loader and
// keeping the name. It needs a running application; both callers have checked for one.
void StoreScreen::ShowIcon(int slot, const std::string& fileName, engine::TextureHandle texture) {
    Cell& cell = cells[static_cast<std::size_t>(slot)];
    const engine::Vec2 size = engine::Application::Current()->GetRenderer().TextureSize(texture);
    cell.icon->SetSprite({.texture = texture, .region = {0, 0, size.x, size.y}});
    cell.icon->GetNode().SetActive(true);
    cell.loader->SetActive(false);
    cell.iconName = fileName;
}

void StoreScreen::GameClick(int slot) {
    const auto& entry = promotion.slots[static_cast<std::size_t>(slot)];
    if (!entry) return;
    // A copy in English whatever the player's language, so a game has one name in the events. It
    // is made before Collect, which can change the slot that `entry` refers to.
    const std::string appName = OurGameEntry::ForLanguage(entry->appNames, "en");
    if (!promotion.IsInstalled(*entry)) {
        EventsManager::LogEventOurGamesClickOnDownLoad(appName);
        // The download itself pays nothing. The coins follow on a later tap, once the game is
        // found installed.
        OpenURL(entry->url);
        return;
    }
    SoundController::Play(SoundController::kReward);
    // Must run before Collapse, which looks at the slots to see whether any offer is left.
    const std::int32_t coins = promotion.Collect(GameData::Instance(), slot);
    PayCoins(coins, cells[static_cast<std::size_t>(slot)].button->GetNode());
    EventsManager::LogEventOurGamesClickOnCollect(appName);
    StartRoutine(Collapse(slot));
}

// Blanks the cell, waits, shrinks its height to nothing so that what lies below moves up, and then
// redraws the cells from the slots.
engine::Routine StoreScreen::Collapse(int slot) {
    Cell& cell = cells[static_cast<std::size_t>(slot)];
    // When neither slot holds a game any more, the header has nothing to stand over and shrinks
    // together with the cell.
    const bool headerToo = !promotion.slots[0] && !promotion.slots[1];
    std::vector<engine::Node*> going{cell.node};
    if (headerToo) going.push_back(ourGamesHeader);
    std::vector<engine::Vec2> sizes;
    for (engine::Node* node : going) {
        sizes.push_back(node->Transform().sizeDelta);
        // The cells are built with a group; the header gets one here the first time. The loop at
        // the end depends on each node having it.
        auto* fade = node->GetComponent<engine::OpacityGroup>();
        (fade ? *fade : node->AddComponent<engine::OpacityGroup>()).SetAlpha(0);
    }
    co_await engine::Seconds(kCollapseWait);
    double elapsed = 0;
    while (elapsed < kCollapseSeconds) {
        co_await engine::NextFrame();
        elapsed += engine::FrameLoop::Current()->Time().deltaTime;
        const float t = static_cast<float>(std::clamp(elapsed / kCollapseSeconds, 0.0, 1.0));
        // The share of the height that is left, falling along a smoothstep: a cell 200 high is
        // about 169 high after a quarter of the time, 100 after half, and 0 at the end.
        const float left = 1 - (3 * t * t - 2 * t * t * t);
        for (std::size_t i = 0; i < going.size(); ++i) going[i]->SetSize({sizes[i].x, sizes[i].y * left});
    }
    // Size and opacity come back so the nodes can be used again. No wait stands between this and
    // FillCellsOnScreen, which hides or refills them, so the restored old content isn't drawn for
    // a frame.
    for (std::size_t i = 0; i < going.size(); ++i) {
        going[i]->SetSize(sizes[i]);
        going[i]->GetComponent<engine::OpacityGroup>()->SetAlpha(1);
    }
    FillCellsOnScreen();
}

}  // namespace game
