/*
 * Lays out a sample screen of the kit's widgets, with fixed sample content apart from the coin and
 * star counters, which get the player's profile. BuildKitGallery puts a page inside a safe area,
 * fills it with a top bar and a column of rows, and adds a separate layer whose PopUpManager knows
 * one popup, "sample". OpenKitGalleryPopup shows that popup through the manager's shared instance,
 * so the gallery has to be built first.
 */
#include "game/kit/KitGallery.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/kit/CoinController.h"
#include "game/kit/Counter.h"
#include "game/kit/Icon.h"
#include "game/kit/KeyView.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/SafeAreaFiltter.h"
#include "game/kit/StarController.h"
#include "game/kit/Style.h"
#include "game/kit/TileView.h"

namespace game {
namespace {

using L = Languagecontroller;

// Adds nothing to PopUp; it gives the sample popup a component type of its own.
class SamplePopUp : public PopUp {};

// Makes one horizontal strip of the column. The column controls its children's heights, so the
// height reaches it through the LayoutElement rather than through the node's size.
engine::Node& Row(engine::Node& parent, std::string name, float height, float spacing = 24) {
    engine::Node& row = parent.CreateChild(std::move(name));
    row.AddComponent<engine::LayoutElement>().preferredSize = {-1, height};
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    layout.spacing = spacing;
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    row.AddComponent<MirrorInRightToLeft>();
    return row;
}

void TopBar(engine::Node& page, GameData& profile) {
    engine::Node& bar = page.CreateChild("TopBar");
    // Anchor and pivot are both at the top centre, so the bar hangs from the page's upper edge.
    // The strip's insets leave 1048 by 126 of its 1080 by 150.
    bar.SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 0}, {1080, 150}, {0.5f, 0}));
    BuildPanel(bar, "Strip", Role::surface, KitArt::button).GetNode().SetTransform(
        engine::RectTransform::Stretch(16, 12, 16, 12));
    KitButton& back = BuildIconButton(bar, "Back", Icons::back);
    // Shrinks the button from the default 120 to 110 after it is built; the icon was already sized
    // from 120 and stays at 72.
    back.GetNode().SetTransform(engine::RectTransform::Fixed({0, 0.5f}, {100, 0}, {110, 110}));
    // Relies on the child name "Icon" that BuildIconButton gives. This component, on the icon,
    // gets the pair of arrows; the loop below adds another to the button itself.
    back.Face().Find("Icon")->AddComponent<MirrorInRightToLeft>(Icons::back, Icons::forward);
    CoinController& coins = BuildCoinCounter(bar, "Coins", profile, 280);
    coins.GetNode().SetPosition({-100, 0});
    StarController& stars = BuildStarCounter(bar, "Stars", profile, 240);
    stars.GetNode().SetPosition({200, 0});
    KitButton& settings = BuildIconButton(bar, "Settings", Icons::settings);
    settings.GetNode().SetTransform(engine::RectTransform::Fixed({1, 0.5f}, {-100, 0}, {110, 110}));
    for (engine::Node* placed : {&back.GetNode(), &coins.GetNode(), &stars.GetNode(), &settings.GetNode()})
        placed->AddComponent<MirrorInRightToLeft>();
}

void Widgets(engine::Node& page) {
    engine::Node& column = page.CreateChild("Widgets");
    // The top inset of 190 clears the 150 unit bar and leaves 40 between them.
    column.SetTransform(engine::RectTransform::Stretch(Style::margin, 190, Style::margin, Style::margin));
    auto& layout = column.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Vertical);
    layout.spacing = 28;
    // The column sizes its children itself, so the title and body below carry a LayoutElement with
    // their height, as the rows do.
    layout.controlChildWidth = true;
    layout.controlChildHeight = true;
    layout.childAlignment = engine::ChildAlignment::UpperCenter;

    engine::Text& title = BuildLabel(column, "Title", L::level_title, {.size = Style::title, .color = Role::gold, .bold = true});
    title.GetNode().AddComponent<engine::LayoutElement>().preferredSize = {-1, 100};
    engine::Text& body = BuildLabel(column, "Body", L::out_of_hearts_description,
                                    {.size = Style::body, .color = Role::muted, .wrap = true, .minSize = Style::caption});
    body.GetNode().AddComponent<engine::LayoutElement>().preferredSize = {-1, 130};

    // Two buttons of 300, two of 120 and three gaps of 24 need 912 units, which must fit between
    // the page's side margins.
    engine::Node& buttons = Row(column, "Buttons", Style::buttonHeight);
    BuildButton(buttons, "Primary", ButtonKind::primary, L::next_button, {300, Style::buttonHeight});
    BuildButton(buttons, "Secondary", ButtonKind::secondary, L::new_level_no, {300, Style::buttonHeight});
    BuildIconButton(buttons, "Hint", Icons::hint);
    BuildIconButton(buttons, "Share", Icons::share);

    engine::Node& more = Row(column, "MoreButtons", Style::buttonHeight);
    BuildButton(more, "Danger", ButtonKind::danger, L::settings_reset_game_reset_button, {380, Style::buttonHeight});
    BuildRawButton(more, "Reward", ButtonKind::reward, "+ 250", {300, Style::buttonHeight});

    engine::Node& tiles = Row(column, "Tiles", 120, 14);
    // Sample tiles in several looks, among them a symbol and empty ones, so they can be compared
    // side by side.
    const struct {
        const char* letter;
        TileLook look;
    } board[] = {{"M", TileLook::green}, {"E", TileLook::yellow}, {"S", TileLook::grey},
                 {"S", TileLook::filled}, {"-", TileLook::symbol}, {"", TileLook::empty}, {"", TileLook::empty}};
    int index = 0;
    for (const auto& tile : board) {
        TileView& view = BuildTile(tiles, "Tile " + std::to_string(index++));
        view.SetLetter(tile.letter);
        view.SetLook(tile.look);
    }

    engine::Node& keys = Row(column, "Keys", 120, 14);
    // The hidden D shows that a hidden key keeps its slot: the row is laid out for seven keys, 7 x
    // 120 + 6 x 14 = 924 units, with a gap at the fourth.
    const struct {
        const char* letter;
        KeyLook look;
    } keyboard[] = {{"A", KeyLook::normal}, {"B", KeyLook::grey}, {"C", KeyLook::normal}, {"D", KeyLook::hidden},
                    {"E", KeyLook::normal}, {"F", KeyLook::grey}, {"G", KeyLook::normal}};
    index = 0;
    // BuildKey leaves the key in its normal look, so the look is set afterwards. The shared index
    // was reset, so the names run from "Key 0" to "Key 6".
    for (const auto& key : keyboard) BuildKey(keys, "Key " + std::to_string(index++), key.letter).SetLook(key.look);

    engine::Node& icons = Row(column, "Icons", 96, 20);
    // Mixes coloured art with one-colour icons on purpose of comparison: the ink tint passed to
    // each applies only to the one-colour ones. Nine icons of 88 with gaps of 20 take 952 units.
    for (std::string_view icon : {Icons::coin, Icons::star, Icons::heart, Icons::heartEmpty, Icons::present,
                                  Icons::lock, Icons::trophy, Icons::wheel, Icons::video})
        BuildIcon(icons, std::string(icon), icon, 88, Role::ink);

    // The picture frames over a stand-in picture: the window must show it, the corners must not.
    engine::Node& frames = Row(column, "Frames", 216, 28);
    for (std::string_view shield : {Icons::shieldPlayer, Icons::shieldLegend, Icons::shieldCoach, Icons::shieldOther}) {
        engine::Image& picture = BuildPanel(frames, std::string(shield), Role::muted, KitArt::tile);
        // Drops the rounded tile art that BuildPanel was given, so the picture is a plain
        // rectangle whose square corners would show wherever a frame fails to cover them.
        picture.SetSprite({});
        picture.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {180, 216}));
        // Stretching replaces the 180 unit square of BuildIcon, so the frame's node matches the
        // picture's 180 by 216.
        BuildIcon(picture.GetNode(), "Frame", shield, 180).GetNode().SetTransform(engine::RectTransform::Stretch());
    }

    engine::Node& counters = Row(column, "Counters", Style::counterHeight);
    // These counters are given no profile, so their text is fixed sample text, one short and one
    // abbreviated.
    BuildCounter(counters, "Hearts", Icons::heart, 200).amount.SetText("3");
    BuildCounter(counters, "Big", Icons::coin, 300).amount.SetText("12.35K");
}

}  // namespace

void BuildKitGallery(engine::Node& root, GameData& profile) {
    BuildBackground(root);
    engine::Node& safe = root.CreateChild("Safe");
    safe.AddComponent<SafeAreaFiltter>();
    engine::Node& page = safe.CreateChild("Page");
    page.SetTransform(engine::RectTransform::Stretch());
    TopBar(page, profile);
    Widgets(page);

    // The popup layer is a child of the root beside the safe area, so the layer itself is not held
    // to the page's insets.
    engine::Node& layer = root.CreateChild("PopUps");
    auto& manager = layer.AddComponent<PopUpManager>();
    // The builder captures nothing from this function, so the manager can keep it and call it
    // after BuildKitGallery has returned.
    manager.RegisterPopup("sample", [](engine::Node& node) -> PopUp& {
        PopupFrame frame = BuildPopupFrame(node, {.dialogSize = {900, 760}, .title = &L::out_of_hearts_title});
        auto& popup = node.AddComponent<SamplePopUp>();
        popup.closePopUpBlackButton = &frame.backdrop;
        // The popup is captured by reference: it is a component owned by the node, not a local of
        // the builder, so the reference stays good after the builder returns.
        frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
        engine::Text& text = BuildLabel(frame.body, "Description", L::out_of_hearts_description,
                                        {.size = Style::body, .wrap = true, .minSize = Style::caption});
        text.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 0}, {780, 220}, {0.5f, 0}));
        BuildIcon(frame.body, "Heart", Icons::heart, 150).GetNode().SetPosition({0, 30});
        KitButton& refill = BuildButton(frame.body, "Refill", ButtonKind::reward, L::out_of_hearts_refill_button,
                                        {640, Style::buttonHeight});
        // Anchor and pivot at 1 rest the button on the body's lower edge, while the text hangs
        // from the upper edge with 0.
        refill.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
        return popup;
    });
}

void OpenKitGalleryPopup() {
    // Does nothing when no manager exists. The name must match the one registered in
    // BuildKitGallery.
    if (PopUpManager::Instance != nullptr) PopUpManager::Instance->Show("sample");
}

}  // namespace game
