/*
 * Builds four stacked picture frames in one node and shows one of them at a time, chosen by
 * category. Build creates the frames and spinners once and keeps pointers to them; Show may then
 * be called again and again on the same component, so it first resets what the last call left on.
 * It ends in Request, which empties the chosen picture and hands it, with its spinner, to the
 * picture cache to fill. Build must come before Show, which uses the pointers unchecked.
 */
#include "game/ui/CategoryPicture.h"

#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/images/ImagesData.h"
#include "game/kit/FramedPicture.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/Languagecontroller.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

// Insets of the picture inside each frame, as fractions of the frame.
constexpr float kShieldInset = 0.1f;
// Share of the shield's height kept for the name: the picture ends at 1 - 0.24 = 0.76 and the
// label starts there.
constexpr float kShieldNameBand = 0.24f;

// A frame: a group that fades as one, filled with the frame's colour.
engine::OpacityGroup& Frame(engine::Node& parent, const char* name, Role role, std::string_view shape) {
    engine::Node& node = parent.CreateChild(name);
    node.SetTransform(RectTransform::Stretch());
    // The group sits on the node above the panel, so its alpha covers the panel and whatever is
    // added to the node later, such as the picture, name and spinner.
    auto& group = node.AddComponent<engine::OpacityGroup>(0);
    // The frame takes the tap for the card or cell around it.
    BuildPanel(node, "Frame", role, shape);
    return group;
}

// The content picture inside a frame, inset by fractions of the frame's size.
engine::Image& Picture(engine::Node& frame, float left, float top, float right, float bottom) {
    engine::Node& node = frame.CreateChild("Picture");
    // Insets turn into anchors measured from the top left; with a size delta of zero the picture
    // follows the frame's size.
    node.SetTransform(RectTransform{.anchorMin = {left, top}, .anchorMax = {1 - right, 1 - bottom}, .sizeDelta = {0, 0}});
    auto& image = node.AddComponent<engine::Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

// A frame of the interface art, faded as one like the shield.
std::pair<engine::OpacityGroup*, engine::Image*> Framed(engine::Node& parent, const char* name,
                                                        FramedPicture::Kind kind) {
    const FramedPicture framed = FramedPicture::Build(parent, name, kind);
    framed.picture->SetRaycastTarget(false);
    return {&framed.frame->AddComponent<engine::OpacityGroup>(0), framed.picture};
}

// A disc over the middle fifth of its parent, from 0.4 to 0.6 on both axes. It ignores taps, so
// they reach what lies below.
engine::Node& Spinner(engine::Node& parent, const char* name) {
    engine::Image& disc = BuildPanel(parent, name, Role::muted, KitArt::disc);
    disc.SetRaycastTarget(false);
    disc.GetNode().SetTransform(RectTransform{.anchorMin = {0.4f, 0.4f}, .anchorMax = {0.6f, 0.6f}, .sizeDelta = {0, 0}});
    return disc.GetNode();
}

// White leaves the picture's own colours as they are; a solved question gets the muted fill.
engine::Color Tint(bool done) { return done ? Palette::Fill(Role::muted) : engine::Color::White(); }

}  // namespace

// The sprite number decides, not the category itself, so categories that share a number share a
// badge.
Role CategoryPicture::BadgeRole(CategoryFootball category) {
    switch (GetCorrectSpriteByEnum(category)) {
    case 0: return Role::pitch;
    case 1: return Role::gold;
    case 2: return Role::surfaceRaised;
    default: return Role::near;
    }
}

Role CategoryPicture::BadgeTextRole(CategoryFootball category) {
    return category == CategoryFootball::coach ? Role::gold : Role::background;
}

CategoryPicture& CategoryPicture::Build(engine::Node& node) {
    auto& picture = node.AddComponent<CategoryPicture>();

    picture.shieldGroup = &Frame(node, "Shield", Role::pitch, KitArt::card);
    engine::Node& shieldNode = picture.shieldGroup->GetNode();
    // Looked up by the name the Frame helper gives its panel. The two strings must stay equal, as
    // the result is used unchecked.
    picture.shield = shieldNode.Find("Frame")->GetComponent<engine::Image>();
    // The top inset is 0.1 * 0.6 = 0.06, so the picture spans 0.1 to 0.9 across and 0.06 to 0.76
    // down.
    picture.celebImage = &Picture(shieldNode, kShieldInset, kShieldInset * 0.6f, kShieldInset, kShieldNameBand);
    picture.shieldText = &BuildRawLabel(shieldNode, "Name", "",
                                        {.size = Style::caption, .color = Role::background, .bold = true, .minSize = 18});
    picture.shieldText->GetNode().SetTransform(
        RectTransform{.anchorMin = {0.04f, 1 - kShieldNameBand}, .anchorMax = {0.96f, 0.98f}, .sizeDelta = {0, 0}});
    // A child of the shield, so it fades with that frame.
    picture.loader = &Spinner(shieldNode, "Loader");

    // Shirts, old photographs, and grounds and highlights: the gameplay screen's frames, small.
    std::tie(picture.jerseyGroup, picture.jerseyImage) = Framed(node, "Jersey", FramedPicture::Kind::jersey);
    std::tie(picture.retroGroup, picture.retroImage) = Framed(node, "Retro", FramedPicture::Kind::retro);
    std::tie(picture.stadium, picture.staduimImage) = Framed(node, "Stadium", FramedPicture::Kind::stadium);

    // One spinner serves the jersey, retro and stadium frames. It hangs on the outer node, outside
    // their groups, and is built last to draw over them.
    picture.loaderVIP = &Spinner(node, "LoaderVIP");
    return picture;
}

void CategoryPicture::Show(CategoryFootball category, const PictureRequest& request, bool done) {
    // The component may have shown another category before, so all frames and both spinners go off
    // before one frame comes on.
    for (engine::OpacityGroup* group : {shieldGroup, jerseyGroup, retroGroup, stadium}) group->SetAlpha(0);
    loader->SetActive(false);
    loaderVIP->SetActive(false);

    // The default branch sets it too, so it is not null after the switch.
    engine::Image* image = nullptr;
    engine::Node* spinner = loaderVIP;
    switch (category) {
    case CategoryFootball::jersey:
        jerseyGroup->SetAlpha(1);
        image = jerseyImage;
        break;
    case CategoryFootball::retro:
        retroGroup->SetAlpha(1);
        image = retroImage;
        break;
    case CategoryFootball::stadiums:
    case CategoryFootball::highlight:
        stadium->SetAlpha(1);
        image = staduimImage;
        break;
    default:
        shieldGroup->SetAlpha(1);
        image = celebImage;
        spinner = loader;
        // Colour, name and text colour depend on the category and are set anew on each showing. In
        // the other frames only the picture is dimmed, not the frame.
        shield->SetColor(Palette::Fill(BadgeRole(category)));
        shield->SetStateTint(Tint(done));
        Languagecontroller::Localize(*shieldText, LanguageUtilities::GetLocalizeNameByEnum(category));
        shieldText->SetColor(Palette::Fill(BadgeTextRole(category)));
        break;
    }
    image->SetColor(Tint(done));
    Request(*image, *spinner, request);
}

void CategoryPicture::Request(engine::Image& image, engine::Node& spinner, const PictureRequest& request) {
    // Stored before the empty-name check, so a request without a name is recorded as well.
    lastRequest = request;
    // Cleared and hidden until the cache puts the picture on and hides the spinner.
    image.SetSprite({});
    image.GetNode().SetActive(false);
    if (request.name.empty()) {
        engine::Log::Warning("a picture slot has no picture name; it stays empty");
        return;
    }
    // Switched on before the cache is asked: if the picture came during the call, a later
    // switch-on would leave the spinner running over it.
    spinner.SetActive(true);
    ImagesData::GetImage(request.name, &image, &spinner, request.isFullLogo, request.isHighlight, false, request.rows,
                         request.extraFrames, request.frameShow);
}

}  // namespace game
