/*
 * Shows progress towards the next video reward as a count and a filled bar, under a button that
 * opens the popup. Build creates the nodes and then the component that redraws them, and VideoBar
 * derives both displays from the profile's watchVideoAmount. A static list of instances lets
 * RefreshAll reach the bars without a pointer to the menu.
 */
#include "game/ui/WatchVideoBar.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/features/WatchVideoProgress.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/state/GameData.h"

namespace game {

using engine::RectTransform;

// Holds plain pointers without owning them; the constructor adds each bar and the destructor takes
// it out, so no entry outlives its bar.
std::vector<WatchVideoBar*> WatchVideoBar::live;

WatchVideoBar::WatchVideoBar(engine::Image& fillImage, engine::Text& countText) : fill(fillImage), text(countText) {
    live.push_back(this);
}

WatchVideoBar::~WatchVideoBar() { std::erase(live, this); }

engine::Node& WatchVideoBar::Build(engine::Node& parent) {
    constexpr engine::Vec2 size{200, 230};
    const bool rtl = LanguageUtilities::IsRightToLeft();
    const float side = rtl ? 0.0f : 1.0f;
    engine::Node& root = parent.CreateChild("WatchVideo");
    root.SetTransform(RectTransform::Fixed({side, 1}, {rtl ? Style::margin : -Style::margin, -Style::margin}, size,
                                           {side, 1}));
    KitButton& button = BuildIconButton(root, "Button", Icons::video, Style::iconButton * 1.2f);
    button.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {Style::iconButton * 1.2f, Style::iconButton * 1.2f},
                                                       {0.5f, 0}));
    button.onClick.Connect([] {
        if (PopUpManager::Instance) PopUpManager::Instance->OpenWatchVideo();
    });

    engine::Node& bar = root.CreateChild("Bar");
    bar.SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {size.x, 64}, {0.5f, 1}));
    BuildPanel(bar, "Track", Role::surface, KitArt::tile);
    engine::Image& fill = BuildPanel(bar, "Fill", Role::pitch, KitArt::tile);
    // The starting text is a placeholder that VideoBar overwrites when the component is enabled.
    engine::Text& text = BuildRawLabel(bar, "Text", "0/3", {.size = Style::caption, .color = Role::ink, .bold = true});
    root.AddComponent<WatchVideoBar>(fill, text);
    return root;
}

void WatchVideoBar::VideoBar() {
    const WatchVideoProgress::Tier tier = WatchVideoProgress::Locate(GameData::Instance().watchVideoAmount);
    text.SetText(std::to_string(tier.currentAmount) + "/" + std::to_string(tier.currentAmountPrize));
    // Casting before dividing keeps the fraction: 2 of 7 fills about 0.29, where integer division
    // would give 0. The prize amount must be above zero.
    SetBarFill(fill, static_cast<float>(tier.currentAmount) / static_cast<float>(tier.currentAmountPrize));
}

void WatchVideoBar::RefreshAll() {
    // Bars that are not live are skipped, as OnEnable redraws them later. VideoBar must not create
    // or destroy bars, since that would change the list during the loop.
    for (WatchVideoBar* bar : live)
        if (bar->IsLive()) bar->VideoBar();
}

}  // namespace game
