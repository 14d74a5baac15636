/*
 * Builds and fills the slices of a prize wheel. Build lays out one slice under the wheel's node,
 * sized from the radius, and stores pointers to its image, icon and label. SetValues then colours
 * the slice and sets its icon from a prize, and ends in UpdateValues, which rewrites just the
 * amount. Both use the stored pointers unchecked, so Build has to come first.
 */
#include "game/features/PieceObject.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/features/WheelSpin.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/Label.h"
#include "game/kit/Palette.h"
#include "game/kit/Utilities.h"

namespace game {
namespace {

using engine::RectTransform;

// Where the icon and the amount sit, as shares of the radius from the tip, and their sizes.
constexpr float kIconAt = 0.72f;
constexpr float kIconSize = 0.27f;
constexpr float kAmountAt = 0.47f;
constexpr engine::Vec2 kAmountBox{0.36f, 0.15f};

}  // namespace

// With a radius of 100 the slice is 2 × 100 × sin 22.5° ≈ 76.5 wide, the icon is 27 across and
// placed 72 from the tip, and the amount gets a 36 by 15 box placed 47 from the tip.
PieceObject& PieceObject::Build(engine::Node& wheel, int index, float radius) {
    // A slice's width at the rim: the chord of its 45°.
    const float width = 2 * radius * std::sin(WheelSpin::kPieceDegrees / 2 * std::numbers::pi_v<float> / 180);
    engine::Node& node = wheel.CreateChild("Piece " + std::to_string(index + 1));
    // The tip on the wheel's centre; node rotation is clockwise on screen.
    node.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {width, radius}, {0.5f, 1}));
    // Index 2 gives -90: a quarter turn counter-clockwise.
    node.SetRotation(-WheelSpin::kPieceDegrees * static_cast<float>(index));
    auto& piece = node.AddComponent<PieceObject>();
    piece.backgroundImage = &node.AddComponent<engine::Image>();
    piece.backgroundImage->SetRaycastTarget(false);
    KitArt::Apply(*piece.backgroundImage, Icons::wheelPiece);

    const float iconSize = radius * kIconSize;
    piece.rewardIcon = &BuildIcon(node, "Icon", Icons::coin, iconSize);
    piece.rewardIcon->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, -radius * kIconAt}, {iconSize, iconSize}));
    piece.rewardAmount =
        &BuildRawLabel(node, "Amount", "", {.size = Style::heading, .bold = true, .minSize = Style::caption * 0.6f});
    piece.rewardAmount->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, -radius * kAmountAt}, {radius * kAmountBox.x, radius * kAmountBox.y}));
    return piece;
}

void PieceObject::SetValues(int pieceNo, const LuckyWheelController::PieceFeatures& features) {
    // Build does not store its own index, so the field stays 0 until this call.
    index = pieceNo;
    rewardCategory = features.rewardCategory;
    backgroundImage->SetColor(Palette::Fill(features.background));
    SetIcon(*rewardIcon, features.rewardIcon);
    rewardAmount->SetColor(Palette::TextOn(features.background));
    UpdateValues(features);
}

// Goes by the category passed in, not by the stored rewardCategory.
void PieceObject::UpdateValues(const LuckyWheelController::PieceFeatures& features) {
    if (features.rewardCategory == LuckyWheelController::RewardEnum::life) {
        Languagecontroller::Localize(*rewardAmount, Languagecontroller::luckyspin_refill_hearts);
    } else {
        // The label may have held a localized text before; a number has to read left to right.
        rewardAmount->SetRightToLeft(false);
        rewardAmount->SetText(Utilities::ConvertToShortFormatNum(features.originalReward));
    }
}

}  // namespace game
