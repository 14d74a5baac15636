/*
 * Runs one ad at a time as a full-screen overlay. Play stores the request and shows the node,
 * Update advances the picture and the countdown until the reward is due, and Close or Stop ends
 * the showing through Hide. Losing the focus also leads to Close. Each callback is moved out of
 * `current` before it runs, so it cannot run twice for one showing.
 */
#include "game/features/AdPlayer.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/images/ImagesData.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/SafeAreaFiltter.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/RunServices.h"

namespace game {

using engine::RectTransform;

AdPlayer* AdPlayer::instance = nullptr;

AdPlayer& AdPlayer::Build(engine::Node& parent) {
    engine::Node& node = parent.CreateChild("AdPlayer", false);
    node.SetTransform(RectTransform::Stretch());
    BuildBackground(node);
    auto& clip = node.CreateChild("Clip").AddComponent<engine::Image>();
    clip.GetNode().SetTransform(RectTransform::Stretch());
    clip.SetPreserveAspect(true);
    // The picture lets taps through, so they can reach the player's own node, where OnPointerClick
    // opens the link.
    clip.SetRaycastTarget(false);

    engine::Node& safe = node.CreateChild("Safe");
    safe.SetTransform(RectTransform::Stretch());
    safe.AddComponent<SafeAreaFiltter>();
    // The corner where every close button of the game sits, mirrored for right-to-left readers.
    const float side = LanguageUtilities::IsRightToLeft() ? 0.0f : 1.0f;
    // The offset changes sign with the side, so the button is inset from whichever edge it is
    // anchored to: -margin from the right, +margin from the left. Countdown and close button share
    // this corner, and only one of them is active at a time.
    const RectTransform corner = RectTransform::Fixed(
        {side, 0}, {side > 0 ? -Style::margin : Style::margin, Style::margin}, {Style::iconButton, Style::iconButton},
        {side, 0});
    engine::Node& countdown = BuildPanel(safe, "Countdown", Role::surface, KitArt::disc).GetNode();
    countdown.SetTransform(corner);
    engine::Text& seconds = BuildRawLabel(countdown, "Seconds", "", {.size = Style::heading, .color = Role::gold,
                                                                       .bold = true});
    seconds.GetNode().SetTransform(RectTransform::Stretch());
    KitButton& close = BuildIconButton(safe, "Close", Icons::close);
    close.GetNode().SetTransform(corner);
    close.GetNode().SetActive(false);

    auto& player = node.AddComponent<AdPlayer>();
    player.clipImage = &clip;
    player.countdown = &countdown;
    player.seconds = &seconds;
    player.closeButton = &close;
    close.onClick.Connect([&player] { player.Close(); });
    return player;
}

// Reachable while hidden, which is most of its life: set when made, not when first shown.
AdPlayer::AdPlayer() {
    // The first player made keeps the pointer; a second one neither replaces it nor clears it when
    // destroyed.
    if (instance == nullptr) instance = this;
}

AdPlayer::~AdPlayer() {
    if (instance == this) instance = nullptr;
}

bool AdPlayer::Play(Showing showing) {
    if (playing) return false;
    current = std::move(showing);
    // Must be set before the countdown text is written below, since SecondsLeft gives 0 while
    // nothing is playing.
    playing = true;
    earned = false;
    remaining = current.clip.seconds;
    played = 0;
    countdown->SetActive(true);
    closeButton->GetNode().SetActive(false);
    GetNode().SetActive(true);
    GetNode().SetAsLastSibling();
    // The back key reaches the focused component first: it closes the ad instead of leaving a screen.
    GetWorld().SetFocus(this);
    ShowFrame();
    seconds->SetText(std::to_string(SecondsLeft()));
    return true;
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only once the time is over. The lower bound
// keeps a long last frame from giving a negative number.
int AdPlayer::SecondsLeft() const { return playing ? static_cast<int>(std::ceil(std::max(remaining, 0.0))) : 0; }

void AdPlayer::Update(double deltaTime) {
    if (!playing) return;
    played += deltaTime;
    ShowFrame();
    // Once the reward is earned only the picture goes on, looping until the viewer closes the ad.
    if (earned) return;
    remaining -= deltaTime;
    seconds->SetText(std::to_string(SecondsLeft()));
    if (remaining > 0) return;
    earned = true;
    countdown->SetActive(false);
    closeButton->GetNode().SetActive(true);
    // Runs last and from a local copy, because the callback may itself close or stop the ad, which
    // resets `current`.
    if (auto reward = std::exchange(current.rewardEarned, nullptr)) reward();
}

void AdPlayer::ShowFrame() {
    const HouseAdClip& clip = current.clip;
    engine::Sprite frame = current.sheet;
    if (clip.rows > 0) {
        const int count = ImagesData::FrameCount(clip.rows, clip.extraFrames);
        // Wraps round the filled cells: after 20 frame times a sheet of 17 frames shows index 3. A
        // count of zero would make the remainder undefined, so it falls back to the first cell.
        const int index = count > 0 ? static_cast<int>(played / ImagesData::kFrameSeconds) % count : 0;
        const engine::Rect cell =
            ImagesData::FrameRect({frame.region.width, frame.region.height}, clip.rows, clip.extraFrames, index);
        // The cell is measured from the sheet's own corner, so the region's origin is added.
        // `frame` is a copy; `current.sheet` keeps the full region for the next frame.
        frame.region = {frame.region.x + cell.x, frame.region.y + cell.y, cell.width, cell.height};
    }
    clipImage->SetSprite(frame);
}

void AdPlayer::Close() {
    if (!playing) return;
    // Taken out before Hide, which wipes `current`, and called at the very end, when the player is
    // already free for another Play.
    auto closed = std::exchange(current.closed, nullptr);
    Hide();
    if (!earned) engine::Log::Info("house ad closed before its end: no reward");
    if (closed) closed();
}

void AdPlayer::Stop() {
    if (playing) Hide();
}

void AdPlayer::Hide() {
    // Cleared first, so that if switching the node off takes the focus away, the resulting Close
    // returns at once. `earned` is left alone because Close still reads it afterwards.
    playing = false;
    current = {};
    // Lets go of the sheet's texture, which HouseAd destroys right after calling Stop.
    clipImage->SetSprite({});
    GetNode().SetActive(false);
}

void AdPlayer::OnFocusLost() { Close(); }

void AdPlayer::OnPointerClick(const engine::PointerEvent& /*event*/) {
    if (!playing || current.clip.link.empty()) return;
    // The browser takes the foreground: coming back is a return from the ad, not a new session.
    if (GameHelper::instance) GameHelper::instance->pauseFromAds = true;
    if (const auto* urls = RunServices::Current().urls) urls->Open(current.clip.link);
}

}  // namespace game
