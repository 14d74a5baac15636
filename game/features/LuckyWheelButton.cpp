/*
 * Puts a ready badge and a countdown on an entry and switches between them. Build makes both and
 * hands them to the component. From then on UpdateSpinButton sets what is shown from the profile's
 * `isSpinAvailable`, on enabling and whenever the timer signals `getSpin`.
 */
#include "game/features/LuckyWheelButton.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/features/LuckyWheelTimer.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kBadge = 44;

}  // namespace

LuckyWheelButton& LuckyWheelButton::Build(engine::Node& entry, engine::Node& button, engine::Text& spinText) {
    engine::Image& badge = BuildPanel(button, "SpinReady", Role::danger, KitArt::disc);
    // A press on the badge has to reach the button beneath it.
    badge.SetRaycastTarget(false);
    // On the corner where reading starts.
    const float corner = LanguageUtilities::IsRightToLeft() ? 0.15f : 0.85f;
    badge.GetNode().SetTransform(RectTransform::Fixed({corner, 0.15f}, {0, 0}, {kBadge, kBadge}));

    engine::Node& name = spinText.GetNode();
    // A sibling of the name with the same transform, not a child: hiding the name must leave the
    // countdown visible.
    engine::Text& countdown =
        BuildRawLabel(*name.Parent(), "Countdown", "", {.size = Style::caption, .color = Role::gold, .bold = true});
    countdown.GetNode().SetTransform(name.Transform());
    auto& timer = countdown.GetNode().AddComponent<LuckyWheelTimer>(countdown);
    return entry.AddComponent<LuckyWheelButton>(badge.GetNode(), timer, spinText);
}

LuckyWheelButton::LuckyWheelButton(engine::Node& badge, LuckyWheelTimer& timer, engine::Text& text)
    : spinObj(badge), luckyWheelTimer(timer), spinText(text) {}

void LuckyWheelButton::Awake() {
    spinReady = luckyWheelTimer.getSpin.Connect([this] { UpdateSpinButton(); });
}

void LuckyWheelButton::UpdateSpinButton() {
    const bool ready = GameData::Instance().isSpinAvailable;
    spinObj.SetActive(ready);
    spinText.GetNode().SetActive(ready);
    luckyWheelTimer.GetNode().SetActive(!ready);
}

}  // namespace game
