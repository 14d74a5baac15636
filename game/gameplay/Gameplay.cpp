/*
 * Builds the question screen once as an inactive node tree, then fills it from the current
 * question each time it is shown and empties it again when it is hidden. Showing picks a question
 * record, prepares the shared word engine and creates tiles, keys and a Board; taps and hints go
 * through the Board, whose outcome redraws the screen and leads to a failure pause or the solve. A
 * solve changes the saved records at once, and the celebration after it is a chain of timed steps
 * that one tap can cut short. The question and level pointers are valid only between opening and
 * closing, so the handlers test them or the board before use. Tiles must exist before the board is
 * restored, and keys before the board is made.
 */
#include "game/gameplay/Gameplay.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/features/AdsManager.h"
#include "game/features/LuckyWheelButton.h"
#include "game/features/NotificationController.h"
#include "game/gameplay/HeartRefill.h"
#include "game/gameplay/HintPayment.h"
#include "game/gameplay/Letter.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/gameplay/PopUpOutOfHearts.h"
#include "game/gameplay/TilesFitting.h"
#include "game/images/ImagesData.h"
#include "game/kit/CoinController.h"
#include "game/kit/FramedPicture.h"
#include "game/kit/Icon.h"
#include "game/kit/KeyView.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/kit/TileView.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/ShareSheet.h"
#include "game/services/Languagecontroller.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/state/LevelQueries.h"
#include "game/state/SaveManager.h"
#include "game/state/Utf16.h"
#include "game/services/LanguageUtilities.h"
#include "game/ui/FlowingRateUs.h"
#include "game/ui/WatchVideoBar.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PopUpRateUs.h"

namespace game {

using engine::Node;
using engine::RectTransform;
using engine::Vec2;
using L = Languagecontroller;

namespace {

// After a solve the rate-us popup waits this long, and so do its close buttons.
constexpr float kRateUsDelay = 2.5f;
// After a solve that paid a present, the rate-us strip waits this long.
constexpr float kRateUsStripDelay = 0.5f;

// The rate-us strip is offered to a player who has solved enough and not rated, until closed.
bool OffersRateUsStrip() {
    // Both pointers may be null and are treated differently: without a database the strip is not
    // offered, while without a menu it is offered as if nobody had closed it.
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    const MainMenuController* menu = MainMenuController::instance;
    return !GameData::Instance().isRateUs && dataBase &&
           dataBase->questionSolved >= CloudSettings::Instance().ratingDialogQuestions &&
           (!menu || menu->canOpenRateUsGamePlay);
}

// The screen's layout on the 1080 × 1920 reference, below the main menu's top bar: y is the
// centre's distance from the top of the screen's area, which is 1750 high on the reference.
constexpr float kTitleY = 48;
constexpr float kProgressY = 116;
constexpr Vec2 kProgressSize{560, 30};
constexpr float kHeartsY = 186;
constexpr float kHeartSize = 56;
constexpr float kPictureY = 530;
constexpr float kPictureSize = 540;
constexpr float kBoardY = 1150;
constexpr Vec2 kLineSize{1000, 110};
constexpr float kSecondLineOffset = 55;  // a split answer's lines sit 55 above and below the middle
constexpr float kTileSize = 100;         // a letter tile before fitting; a symbol tile is half as wide
constexpr float kTileSpacing = 8;
constexpr float kKeyboardY = 1475;
constexpr float kBottomBarY = 1745;
// Below the board's second line, which reaches down to 1255.
constexpr float kToUnlockY = 1300;
constexpr float kPresentBarY = 1395;
constexpr float kPresentIconX = 390;
// The claim card between the to-unlock line and the share button.
constexpr float kClaimY = 1505;
constexpr float kClaimHeight = 330;
constexpr float kNextY = 1740;
constexpr float kPresentY = 530;  // the opening present and its coins, over the picture
constexpr Vec2 kCoinSize{420, 160};
// The keyboard grid: count / 2 columns of cells at most 140 wide.
constexpr float kKeyboardWidth = 1080;
// The grid shows two rows of this height with 12 between them, 272 in all, which fits the 280 that
// Build gives the keyboard.
constexpr float kKeyCellHeight = 130;
constexpr float kMaxKeyCellWidth = 140;
// The finger of the first question's tutorial sits over the key's lower right.
constexpr Vec2 kFingerOffset{38.6f, 66.4f};
constexpr double kFailPauseSeconds = 1;
constexpr double kShareToastSeconds = 2;
constexpr float kBigImageScale = 1.5f;
// The solve's shine lights the picture without hiding it.
constexpr float kShineOpacity = 0.45f;
// Applied to the 540 wide picture this gives a shield 648 high, so the art reaches 54 past the
// square picture area above and below.
constexpr float kShieldAspect = 720.0f / 600.0f;  // the shield art's height over its width
// The side buttons stand beside the picture's upper half, clear of every frame's art.
constexpr Vec2 kSideButtonSize{200, 230};
constexpr float kSideIconSize = Style::iconButton * 1.2f;
constexpr float kSideButtonX = 410;
constexpr float kSideButtonY = kPictureY - 120;

// The upper half hangs from the top and the lower half stands on the bottom, so a taller screen
// opens the gap between picture and board instead of leaving the bottom empty.
void Place(Node& node, Vec2 centreFromTop, Vec2 size) {
    constexpr float kReferenceHeight = 1920;  // the lower half is laid out from the screen's bottom
    // A y of exactly 960 still counts as the upper half. The board's 1150 becomes 770 above the
    // parent's bottom edge, while the picture's 530 stays 530 below the top edge.
    const bool lower = centreFromTop.y > kReferenceHeight / 2;
    node.SetTransform(RectTransform::Fixed({0.5f, lower ? 1.0f : 0.0f},
                                           {centreFromTop.x, lower ? centreFromTop.y - kReferenceHeight : centreFromTop.y},
                                           size));
}

// The position is measured in the parent, not on the screen. Inside a small parent y must stay at
// or below 960, or Place would hang the child from that parent's bottom edge.
Node& Group(Node& parent, const std::string& name, Vec2 centreFromTop, Vec2 size, bool active = true) {
    Node& node = parent.CreateChild(name, active);
    Place(node, centreFromTop, size);
    return node;
}

// A full-screen layer that takes every tap under it.
Node& Blocker(Node& parent, const std::string& name) {
    Node& node = parent.CreateChild(name, false);
    node.SetTransform(RectTransform::Stretch());
    // The image is fully transparent yet still a raycast target, so it swallows taps without being
    // seen. The node starts inactive and works only while a caller switches it on.
    node.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0}).SetRaycastTarget(true);
    return node;
}

// The tiles of a board line that stay: a closed board's go at the end of the frame, which may
// be after the next board is built.
std::vector<Node*> LiveTiles(Node& line) {
    // CreateTiles uses this to ask whether the first line is empty, and TilesLayout to measure and
    // resize. Counting tiles already marked for destruction would shrink the new answer to make
    // room for the old one.
    std::vector<Node*> tiles;
    for (std::size_t c = 0; c < line.ChildCount(); ++c)
        if (!line.Child(c).IsDestroyed()) tiles.push_back(&line.Child(c));
    return tiles;
}

// Moves `node` beside `over`, drawn just under it.
void PlaceUnder(Node& node, Node& over) {
    // Taking the node out of its old place can shift the index of `over`, so the index is read
    // after that move. With `over` at index 2 the node is inserted at 2 and `over` moves to 3,
    // which draws it on top.
    node.SetParent(*over.Parent());  // appended first, so that `over` keeps its place
    node.SetParent(*over.Parent(), over.SiblingIndex());
}

// Returns the group a node already has, or adds one on first use. Repeated calls for one node
// therefore reach the same alpha, which lets a fade started in one method be reset in another.
engine::OpacityGroup& Fading(Node& node) {
    if (auto* group = node.GetComponent<engine::OpacityGroup>()) return *group;
    return node.AddComponent<engine::OpacityGroup>();
}

// A key that has not been judged is white and looks like a plain filled tile. The return after the
// switch covers a value outside the listed states.
TileLook LookOf(ColorLetterState state) {
    switch (state) {
    case ColorLetterState::green: return TileLook::green;
    case ColorLetterState::yellow: return TileLook::yellow;
    case ColorLetterState::disable: return TileLook::grey;
    case ColorLetterState::white: return TileLook::filled;
    }
    return TileLook::filled;
}

// Decides in CreateTiles whether a character gets a half-wide tile that takes no taps and no tile
// index, or a letter tile that the board can fill.
bool IsSpecialSymbol(char16_t c) {
    return std::find(WordleGame::specialSymbols.begin(), WordleGame::specialSymbols.end(), c) !=
           WordleGame::specialSymbols.end();
}

// Anything not listed gets the player label, and that includes a category number outside the enum,
// which ShowPictureFrame reports and then sends here.
const L::Translations& CategoryLabel(CategoryFootball category) {
    switch (category) {
    case CategoryFootball::coach: return L::brevanta_coach;
    case CategoryFootball::club: return L::brevanta_club;
    case CategoryFootball::international: return L::brevanta_international;
    case CategoryFootball::league: return L::brevanta_league;
    case CategoryFootball::association: return L::brevanta_association;
    case CategoryFootball::cup: return L::brevanta_cup;
    case CategoryFootball::legend: return L::brevanta_legend;
    default: return L::brevanta_player;
    }
}

// Badges, shirts and retro photos have a solved picture, shown once the answer is found.
bool HasSolvedPicture(CategoryFootball category) {
    // Relies on the order of the enum: whatever is declared from club to retro counts as having a
    // solved picture, so moving or inserting a value there changes which questions ask for one.
    return category >= CategoryFootball::club && category <= CategoryFootball::retro;
}

std::string LanguageCode() {
    // The stored slot is clamped before it indexes the table, so -1 reads the first code and a
    // slot past the end reads the last.
    const int slot = std::clamp(GameData::Instance().currentLanguage, 0, L::LanguageCount - 1);
    return std::string(L::language_code[static_cast<std::size_t>(slot)]);
}

}  // namespace

// Every widget the screen changes after it is built.
struct Gameplay::Parts {
    // The pointers in this struct refer to nodes and components in the screen's tree, which Build
    // creates; nothing here deletes them.
    Node* root = nullptr;
    engine::Text* title = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Text* progressText = nullptr;

    Node* hearts = nullptr;
    Node* timerArea = nullptr;
    // Index 0 is the first heart in the reading direction. SetLifeUI draws the first lifeNum of
    // them full and the rest empty.
    std::array<engine::Image*, QuestionProgress::kMaxLives> heartPieces{};
    Node* nextLife = nullptr;
    Node* full = nullptr;
    engine::Text* timer = nullptr;
    Node* lifeTutorial = nullptr;

    Node* picture = nullptr;  // imageParent
    // Stays in place while the picture itself is moved to the enlarged view, so it marks both
    // where the picture returns and where the heart bar belongs among its siblings.
    Node* pictureHome = nullptr;
    // The frames by category: a portrait under a shield, a shirt, a retro photo, a stadium.
    Node* portrait = nullptr;
    engine::Image* shield = nullptr;
    engine::Image* celebImage = nullptr;
    FramedPicture jersey;
    FramedPicture retro;
    FramedPicture stadium;
    Node* loader = nullptr;
    Node* shine = nullptr;
    Node* bottomShield = nullptr;
    engine::Image* flag = nullptr;
    engine::Text* position = nullptr;
    engine::Text* categoryText = nullptr;
    Node* bigImageBackground = nullptr;
    Node* wheelTransform = nullptr;
    Node* videoTransform = nullptr;

    Node* boardRoot = nullptr;
    // Index 0 is the upper line and 1 the lower. An answer without a split goes wholly into index
    // 1, which CreateTiles then centres.
    std::array<Node*, 2> lines{};
    std::array<engine::LinearLayoutGroup*, 2> lineLayouts{};
    Node* keyboard = nullptr;
    engine::GridLayoutGroup* keyboardGrid = nullptr;

    Node* bottomBar = nullptr;
    // The rate-us strip over the keyboard's place on a solved question.
    Node* rateUsBack = nullptr;
    KitButton* stepBack = nullptr;
    KitButton* removeAll = nullptr;
    KitButton* hintFree = nullptr;
    engine::Text* hintCostFree = nullptr;
    KitButton* hintCoin = nullptr;
    engine::Text* hintCostCoin = nullptr;
    KitButton* share = nullptr;
    engine::Text* shareToast = nullptr;

    // A layer stretched over the whole screen, so positions given to Place for its children mean
    // the same as for children of the root.
    Node* finish = nullptr;
    KitButton* next = nullptr;
    KitButton* back = nullptr;
    Node* present = nullptr;
    engine::Image* presentFill = nullptr;
    engine::Text* presentText = nullptr;
    Node* presentShine = nullptr;
    Node* presentIcon = nullptr;
    Node* toUnlock = nullptr;
    Node* toUnlockStar = nullptr;
    engine::Text* toUnlockText = nullptr;
    engine::Text* toUnlockAmount = nullptr;
    Node* imageDark = nullptr;
    Node* presentAnim = nullptr;
    Node* coin = nullptr;
    engine::Text* coinText = nullptr;
    Node* claim = nullptr;
    Node* claimButtons = nullptr;
    KitButton* claimButton = nullptr;
    KitButton* noThanks = nullptr;
    // Active only while the celebration can be skipped; it is a later sibling than imageBlock and
    // so receives the tap although the blocker is on too.
    Node* imageToSkip = nullptr;
    Node* imageBlock = nullptr;
};

Gameplay* Gameplay::Instance = nullptr;

// The screen built last becomes the shared instance.
Gameplay::Gameplay() : parts(std::make_unique<Parts>()) { Instance = this; }

Gameplay::~Gameplay() {
    // Clears the pointer only if it still refers to this object, so destroying an older screen
    // does not take away a newer one.
    if (Instance == this) Instance = nullptr;
}

void Gameplay::RegisterPopups(PopUpManager& manager) {
    manager.RegisterPopup(std::string(PopUpManager::kOutOfHearts),
                          [](Node& node) -> PopUp& { return PopUpOutOfHearts::Build(node); });
}

// Creates the tree a single time; the order of creation is also the order of drawing, so later
// children cover earlier ones and get their taps first. Question content is left empty here and
// filled by InitLevel. The click handlers hold a reference to the screen component, which lives on
// the same root as the buttons.
engine::Node& Gameplay::Build(engine::Node& parent) {
    Node& root = parent.CreateChild("Gameplay", false);
    root.SetTransform(RectTransform::Stretch());
    Gameplay& screen = root.AddComponent<Gameplay>();
    Parts& p = *screen.parts;
    p.root = &root;
    BuildBackground(root);

    // Level header.
    p.title = &BuildRawLabel(root, "Title", "", {.size = Style::heading, .color = Role::gold, .bold = true});
    Place(p.title->GetNode(), {0, kTitleY}, {900, 80});
    Node& progress = Group(root, "Progress", {0, kProgressY}, kProgressSize);
    BuildPanel(progress, "Track", Role::surface, KitArt::tile);
    p.progressFill = &BuildPanel(progress, "Fill", Role::pitch, KitArt::tile);
    p.progressText = &BuildRawLabel(progress, "Text", "", {.size = Style::caption, .color = Role::ink, .bold = true});

    // Hearts.
    p.hearts = &Group(root, "Hearts", {0, kHeartsY}, {1000, 80});
    // Placed (and mirrored for right-to-left languages) on each showing.
    for (int i = 0; i < QuestionProgress::kMaxLives; ++i)
        p.heartPieces[static_cast<std::size_t>(i)] =
            &BuildIcon(*p.hearts, "Heart " + std::to_string(i), Icons::heart, kHeartSize);
    // Holds three labels that share the space: SetLifeUI shows either the pair of caption and
    // countdown or the single line for full hearts.
    p.timerArea = &p.hearts->CreateChild("TimerArea");
    p.timerArea->SetSize({420, 80});
    Node& timerArea = *p.timerArea;
    p.nextLife = &BuildLabel(timerArea, "NextLife", L::hearts_next_life,
                             {.size = Style::caption, .color = Role::muted, .minSize = 24})
                      .GetNode();
    p.timer = &BuildRawLabel(timerArea, "Timer", "00:00",
                             {.size = Style::body, .color = Role::ink, .bold = true, .minSize = 20});
    p.full = &BuildLabel(timerArea, "Full", L::hearts_full, {.size = Style::body, .color = Role::danger, .bold = true})
                  .GetNode();
    screen.lifeTimer = &p.hearts->AddComponent<LifeTimerController>(*p.timer);

    // Picture.
    p.pictureHome = &Group(root, "PictureArea", {0, kPictureY}, {kPictureSize, kPictureSize});
    p.picture = &p.pictureHome->CreateChild("Picture");
    p.picture->SetTransform(RectTransform::Stretch());
    // Portraits: the picture under a shield, its window clear; the backing shows until it arrives.
    p.portrait = &p.picture->CreateChild("Portrait");
    p.portrait->SetTransform(RectTransform::Stretch());
    // The same inset of 18 on every side is used for the backing and the picture, so the picture
    // covers the backing exactly where its proportions allow, and both stay within the frame.
    BuildPanel(*p.portrait, "Backing", Role::surface, KitArt::card).GetNode().SetTransform(
        RectTransform::Stretch(18, 18, 18, 18));
    Node& portraitPicture = p.portrait->CreateChild("Picture");
    portraitPicture.SetTransform(RectTransform::Stretch(18, 18, 18, 18));
    p.celebImage = &portraitPicture.AddComponent<engine::Image>();
    p.celebImage->SetPreserveAspect(true);
    // The solve's shine plays over the picture, under its frame.
    p.shine = &BuildPanel(*p.portrait, "Shine", Role::gold, KitArt::shadow).GetNode();
    // The alpha is set here once. Later steps switch the node on and off and leave its opacity
    // alone.
    Fading(*p.shine).SetAlpha(kShineOpacity);
    p.shine->SetActive(false);
    p.shield = &BuildIcon(*p.portrait, "Shield", Icons::shieldPlayer, kPictureSize);
    p.shield->GetNode().SetSize({kPictureSize, kPictureSize * kShieldAspect});
    p.bottomShield = &Group(*p.portrait, "BottomShield", {0, kPictureSize - 30}, {460, 84}, false);
    BuildPanel(*p.bottomShield, "Plate", Role::surfaceRaised, KitArt::button);
    p.flag = &p.bottomShield->CreateChild("Flag").AddComponent<engine::Image>();
    p.flag->SetPreserveAspect(true);
    // With its centre 60 from the left edge and a width of 84 the flag covers 18 to 102, and the
    // position text begins at 110, so the two do not touch.
    p.flag->GetNode().SetTransform(RectTransform::Fixed({0, 0.5f}, {60, 0}, {84, 56}));
    p.position = &BuildRawLabel(*p.bottomShield, "Position", "", {.size = Style::caption, .color = Role::ink}, true);
    p.position->GetNode().SetTransform(RectTransform::Stretch(110, 0, 16, 0));
    p.categoryText = &BuildRawLabel(*p.portrait, "Category", "", {.size = Style::caption, .color = Role::background,
                                                                  .bold = true});
    // The plate for players and the category text for badges have the same centre, 510 down the
    // portrait. ShowPictureFrame switches on one of them at most.
    Place(p.categoryText->GetNode(), {0, kPictureSize - 30}, {420, 70});
    p.categoryText->GetNode().SetActive(false);
    p.jersey = FramedPicture::Build(*p.picture, "Jersey", FramedPicture::Kind::jersey);
    p.retro = FramedPicture::Build(*p.picture, "Retro", FramedPicture::Kind::retro);
    p.stadium = FramedPicture::Build(*p.picture, "Stadium", FramedPicture::Kind::stadium);
    // A tap on the picture, whichever frame holds it, enlarges it.
    for (engine::Image* image : {p.celebImage, p.jersey.picture, p.retro.picture, p.stadium.picture}) {
        image->SetRaycastTarget(true);
        // All four picture images carry the same handler, and ImageClick moves their common
        // parent, so it need not know which frame is in use.
        image->GetNode().AddComponent<engine::Button>().onClick.Connect([&screen] { screen.ImageClick(); });
    }
    p.loader = &BuildRawLabel(*p.picture, "Loader", "…", {.size = Style::title, .color = Role::muted}).GetNode();

    // Side buttons, one each side of the picture (placed on each showing): the lucky wheel with its
    // free-spin badge and countdown, and the watch-video offer with its progress bar.
    p.wheelTransform = &root.CreateChild("Wheel");
    p.wheelTransform->SetSize(kSideButtonSize);
    KitButton& wheel = BuildIconButton(*p.wheelTransform, "Button", Icons::wheel, kSideIconSize);
    wheel.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kSideIconSize, kSideIconSize}, {0.5f, 0}));
    wheel.onClick.Connect([&screen] { screen.LuckyWheelClick(); });
    engine::Text& wheelName = BuildLabel(*p.wheelTransform, "Name", L::luckyspin_spin_title,
                                         {.size = Style::caption, .color = Role::muted, .bold = true, .minSize = 18});
    wheelName.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {kSideButtonSize.x, 64}, {0.5f, 1}));
    LuckyWheelButton::Build(*p.wheelTransform, wheel.GetNode(), wheelName);
    p.videoTransform = &WatchVideoBar::Build(root);

    // Board: two lines of tiles.
    p.boardRoot = &Group(root, "Board", {0, kBoardY}, {kLineSize.x, kLineSize.y * 2});
    for (int i = 0; i < 2; ++i) {
        Node& line = p.boardRoot->CreateChild("Line " + std::to_string(i + 1));
        auto& layout = line.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
        layout.spacing = kTileSpacing;
        layout.childAlignment = engine::ChildAlignment::MiddleCenter;
        layout.padding = {10, 0, 10, 0};
        p.lines[static_cast<std::size_t>(i)] = &line;
        p.lineLayouts[static_cast<std::size_t>(i)] = &layout;
    }

    // Keyboard.
    p.keyboard = &Group(root, "Keyboard", {0, kKeyboardY}, {kKeyboardWidth, kKeyCellHeight * 2 + 20});
    p.keyboardGrid = &p.keyboard->AddComponent<engine::GridLayoutGroup>();
    // The number of columns depends on the letters of the question, so CreateKeyboard sets it
    // along with the cell size.
    p.keyboardGrid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    p.keyboardGrid->childAlignment = engine::ChildAlignment::MiddleCenter;
    p.keyboardGrid->cellSpacing = {0, 12};
    Fading(*p.keyboard);

    // Bottom bar: take-backs, then hints, in reading order (each piece is mirrored in right to left).
    p.bottomBar = &Group(root, "BottomBar", {0, kBottomBarY}, {1000, Style::iconButton});
    Fading(*p.bottomBar);
    // Positions are written for left-to-right reading, and the same helper serves the buttons and
    // the icons on their faces, since a button's inside must turn round as well as its place in
    // the row.
    auto inReadingOrder = [](Node& node, Vec2 position) {
        node.SetPosition(position);
        node.AddComponent<MirrorInRightToLeft>();
    };
    p.stepBack = &BuildIconButton(*p.bottomBar, "StepBack", Icons::undo);
    inReadingOrder(p.stepBack->GetNode(), {-380, 0});
    p.stepBack->onClick.Connect([&screen] { screen.StepBack(); });
    p.removeAll = &BuildIconButton(*p.bottomBar, "RemoveAll", Icons::eraser);
    inReadingOrder(p.removeAll->GetNode(), {-220, 0});
    p.removeAll->onClick.Connect([&screen] { screen.RemoveAllSelections(); });
    // The free hint and the coin hint sit at the same position, and HintHandle shows one of them
    // at a time. Both call Hint, which works out the payment itself instead of trusting which
    // button was visible.
    p.hintFree = &BuildRawButton(*p.bottomBar, "HintFree", ButtonKind::reward, "", {300, Style::iconButton});
    inReadingOrder(p.hintFree->GetNode(), {110, 0});
    p.hintCostFree = p.hintFree->LabelText();
    inReadingOrder(BuildIcon(p.hintFree->Face(), "Icon", Icons::hint, 72, Role::background).GetNode(), {-90, 0});
    p.hintFree->onClick.Connect([&screen] { screen.Hint(); });
    p.hintCoin = &BuildRawButton(*p.bottomBar, "HintCoin", ButtonKind::reward, "", {300, Style::iconButton});
    inReadingOrder(p.hintCoin->GetNode(), {110, 0});
    p.hintCostCoin = p.hintCoin->LabelText();
    inReadingOrder(BuildIcon(p.hintCoin->Face(), "Icon", Icons::coin, 72).GetNode(), {-90, 0});
    p.hintCoin->onClick.Connect([&screen] { screen.Hint(); });

    // Finish area.
    p.finish = &root.CreateChild("Finish");
    p.finish->SetTransform(RectTransform::Stretch());
    p.toUnlock = &Group(*p.finish, "ToUnlock", {0, kToUnlockY}, {900, 80}, false);
    p.toUnlockText = &BuildRawLabel(*p.toUnlock, "Text", "", {.size = Style::body, .color = Role::ink, .minSize = Style::caption});
    p.toUnlockStar = &BuildIcon(*p.toUnlock, "Star", Icons::star, 64).GetNode();
    p.toUnlockAmount = &BuildRawLabel(*p.toUnlock, "Amount", "", {.size = Style::body, .color = Role::gold, .bold = true});

    p.present = &Group(*p.finish, "Present", {0, kPresentBarY}, {700, 60}, false);
    // The opacity group is shared by PresentProgressFull, which fades the bar out, and by
    // PresentBarFill and SkipAnimationButton, which set it back to 1.
    Fading(*p.present);
    BuildPanel(*p.present, "Track", Role::surface, KitArt::tile);
    p.presentFill = &BuildPanel(*p.present, "Fill", Role::gold, KitArt::tile);
    p.presentText = &BuildRawLabel(*p.present, "Text", "", {.size = Style::caption, .color = Role::ink, .bold = true});
    p.presentShine = &BuildPanel(*p.present, "Shine", Role::gold, KitArt::shadow).GetNode();
    p.presentShine->SetActive(false);
    p.presentIcon = &BuildIcon(*p.present, "Icon", Icons::present, 110).GetNode();

    p.imageDark = &p.finish->CreateChild("Dark", false);
    p.imageDark->SetTransform(RectTransform::Stretch());
    BuildPanel(*p.imageDark, "Dim", Role::background, KitArt::card);
    Fading(*p.imageDark);
    p.presentAnim = &Group(*p.finish, "PresentAnim", {0, kPresentY}, {360, 360}, false);
    BuildIcon(*p.presentAnim, "Icon", Icons::present, 360);
    // A child of the finish layer, not of the claim card, because it first appears over the
    // picture. CoinInClaim moves it into the card and back.
    p.coin = &Group(*p.finish, "Coin", {0, kPresentY}, kCoinSize, false);
    BuildIcon(*p.coin, "Icon", Icons::coin, 140).GetNode().SetPosition({-110, 0});
    p.coinText = &BuildRawLabel(*p.coin, "Amount", "", {.size = Style::title, .color = Role::gold, .bold = true});
    p.coinText->GetNode().SetTransform(RectTransform::Stretch(200, 0, 0, 0));

    p.claim = &Group(*p.finish, "Claim", {0, kClaimY}, {Style::popupWidth, kClaimHeight}, false);
    BuildPanel(*p.claim, "Card", Role::surface, KitArt::card);
    p.claimButtons = &Group(*p.claim, "Buttons", {0, 230}, {Style::popupWidth, Style::buttonHeight}, false);
    Fading(*p.claimButtons);
    p.claimButton = &BuildRawButton(*p.claimButtons, "ClaimButton", ButtonKind::reward, "", {640, Style::buttonHeight});
    p.claimButton->onClick.Connect([&screen] { screen.ClaimClick(); });
    p.noThanks = &BuildButton(*p.claim, "NoThanks", ButtonKind::secondary, L::new_level_no, {480, Style::buttonHeight});
    p.noThanks->GetNode().SetPosition({0, 250});
    p.noThanks->GetNode().SetActive(false);
    p.noThanks->onClick.Connect([&screen] { screen.NoThanksClick(); });

    p.next = &BuildButton(*p.finish, "Next", ButtonKind::primary, L::next_button);
    Place(p.next->GetNode(), {0, kNextY}, {640, Style::buttonHeight});
    p.next->GetNode().SetActive(false);
    p.next->onClick.Connect([&screen] { screen.NextClick(); });
    p.back = &BuildButton(*p.finish, "Back", ButtonKind::secondary, L::settings_statistics_back_button);
    // Takes the same place as the next button. Next belongs to a question just solved and back to
    // one that was already solved when opened, so they are not on together.
    Place(p.back->GetNode(), {0, kNextY}, {640, Style::buttonHeight});
    p.back->GetNode().SetActive(false);
    p.back->onClick.Connect([] {
        if (MainMenuController::instance) MainMenuController::instance->BackClick();
    });
    // Share stands beside the next and back buttons once the question is solved.
    p.share = &BuildIconButton(*p.finish, "Share", Icons::share);
    Place(p.share->GetNode(), {430, kNextY}, {Style::iconButton, Style::iconButton});
    p.share->GetNode().AddComponent<MirrorInRightToLeft>();
    p.share->onClick.Connect([&screen] { screen.ShareClick(); });
    p.share->GetNode().SetActive(false);
    constexpr Vec2 kRateUsSize{1000, 205};
    p.rateUsBack = &FlowingRateUs::Build(root, kRateUsSize, true).GetNode();
    Place(*p.rateUsBack, {0, kKeyboardY}, kRateUsSize);
    p.rateUsBack->SetActive(false);

    // The enlarged picture's backdrop, the tutorial overlay, the share confirmation.
    p.bigImageBackground = &root.CreateChild("BigImage", false);
    p.bigImageBackground->SetTransform(RectTransform::Stretch());
    BuildPanel(*p.bigImageBackground, "Dim", Role::background, KitArt::card);
    // The picture becomes a child of this backdrop while enlarged, so a tap on the picture or
    // beside it reaches the same toggle and closes the view.
    p.bigImageBackground->AddComponent<engine::Button>().onClick.Connect([&screen] { screen.ImageClick(); });

    p.lifeTutorial = &root.CreateChild("LifeTutorial", false);
    p.lifeTutorial->SetTransform(RectTransform::Stretch());
    BuildPanel(*p.lifeTutorial, "Dim", Role::background, KitArt::card);
    p.lifeTutorial->AddComponent<engine::Button>().onClick.Connect([&screen] { screen.DisableOutOfLifes(); });
    // The bubble is centred 200 below the heart bar's centre, so its upper edge at 276 leaves the
    // bar, which ends at 226, visible while it is lifted onto this overlay.
    Node& bubble = Group(*p.lifeTutorial, "Bubble", {0, kHeartsY + 200}, {860, 220});
    BuildPanel(bubble, "Card", Role::surfaceRaised, KitArt::card);
    Node& bubbleText = BuildLabel(bubble, "Text", L::fail_tutorial, {.size = Style::body, .wrap = true}).GetNode();
    bubbleText.SetTransform(RectTransform::Stretch(30, 20, 30, 20));

    // The share confirmation: a tick and the picture's file name.
    Node& toast = Group(root, "ShareToast", {0, kBottomBarY - 130}, {900, 80}, false);
    BuildPanel(toast, "Card", Role::surfaceRaised, KitArt::button);
    BuildIcon(toast, "Tick", Icons::tick, 56, Role::pitch).GetNode().SetPosition({-400, 0});
    p.shareToast = &BuildRawLabel(toast, "Text", "", {.size = Style::caption, .color = Role::ink, .minSize = 20});
    p.shareToast->GetNode().SetTransform(RectTransform::Stretch(90, 0, 20, 0));
    Fading(toast);

    // Input control: the skip area during the celebration, the blocker during timed steps.
    // The skip area lies above the blocker: during the celebration it is the one thing to tap.
    p.imageBlock = &Blocker(root, "Block");
    p.imageToSkip = &root.CreateChild("Skip", false);
    p.imageToSkip->SetTransform(RectTransform::Stretch());
    p.imageToSkip->AddComponent<engine::Image>(engine::Color{0, 0, 0, 0}).SetRaycastTarget(true);
    p.imageToSkip->AddComponent<engine::Button>().onClick.Connect([&screen] { screen.SkipAnimationButton(); });
    return root;
}

// Reads lifeTimer, which Build sets only after adding this component; the root is created
// inactive, and the timer must be in place by the time this runs.
void Gameplay::Awake() {
    // The word engine draws from the run's shared source, so --seed replays a keyboard.
    WordleGame::Shared().SetRandomSources(
        [](int lo, int hi) { return engine::Random::Shared().Range(lo, hi); },
        [](int lo, int hi) { return engine::Random::Shared().Range(lo, hi); });
    if (auto* app = engine::Application::Current())
        lifecycleListener = app->GetPlatform().lifecycle.Subscribe([this](engine::LifecycleEvent e) { OnLifecycle(e); });
    // A change of hearts reported by the timer takes the same two steps as a lost heart: redraw
    // first, which may schedule the next refill, then copy the result to the other championship
    // questions.
    lifeTimer->onHeartsChanged = [this] {
        SetLifeUI();
        UpdateChampionHearts();
    };
}

void Gameplay::OnDestroy() {
    // A listener id of 0 means that no subscription was made, as when Awake found no running
    // application.
    if (auto* app = engine::Application::Current(); app && lifecycleListener != 0)
        app->GetPlatform().lifecycle.Unsubscribe(lifecycleListener);
}

void Gameplay::OnLifecycle(engine::LifecycleEvent event) {
    // In a championship, leaving the app costs a heart that is given back on return. With 3 hearts
    // the record holds 2 while in the background and 3 again in the foreground; if the app is
    // ended meanwhile, the saved 2 stands. Other questions are not affected.
    if (!IsLive() || !isChampionNow || questionProgress == nullptr) return;
    // The held flag keeps a second background event from taking another heart. A question with no
    // hearts, or one that is solved, has nothing to hold back.
    if (event == engine::LifecycleEvent::Background && !heartHeldInBackground && questionProgress->lifeNum > 0 &&
        !questionProgress->isDone) {
        heartHeldInBackground = true;
        --questionProgress->lifeNum;
        UpdateChampionHearts();
        // The save of going to the background may have run already; this one holds the heart.
        if (SaveManager* store = SaveManager::Instance()) store->SaveData();
    } else if (event == engine::LifecycleEvent::Foreground && heartHeldInBackground) {
        heartHeldInBackground = false;
        // Capped because the hearts may have been refilled to the maximum while one was held.
        questionProgress->lifeNum = std::min(questionProgress->lifeNum + 1, QuestionProgress::kMaxLives);
        UpdateChampionHearts();
        SetLifeUI();
    }
}

// ---- Open sequence ----

void Gameplay::OnEnable() {
    // Runs on every showing, because the language and the prize multiplier in these texts may have
    // changed since the last one.
    TextsLocalize();
    MainMenuController* menu = MainMenuController::instance;
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    // Cleared before any early return below, so that a showing that finds no question leaves null
    // pointers, which the other methods check for, and not those of an earlier question.
    levelProgress = nullptr;
    questionProgress = nullptr;
    if (dataBase == nullptr || menu == nullptr) {
        engine::Log::Error("gameplay opened without a current database or main menu; nothing to show");
        return;
    }
    // Both are needed: the menu's wish to enter the championship and a championship that exists.
    // Otherwise the ordinary level indices decide.
    isChampionNow = menu->isChampionEnter && dataBase->championObject.has_value();
    if (isChampionNow) {
        levelProgress = &dataBase->championObject->levelProgress;
        // The championship keeps no index of its own here; it resumes at the first unsolved
        // question. A negative result means none is left, and the error branch below then ends the
        // opening.
        const int first = QuestionCompletion::NextUnsolved(*levelProgress, 0);
        if (first >= 0) questionProgress = &levelProgress->levels[static_cast<std::size_t>(first)];
        L::Localize(*parts->title, L::champions_quiz_title);
    } else {
        // A negative index turns into a very large unsigned number in this cast, so the single
        // comparison with the size rejects both ends of the range.
        const auto levelIndex = static_cast<std::size_t>(menu->currentLevelIndex);
        if (levelIndex < dataBase->levelProgresses.size()) {
            levelProgress = &dataBase->levelProgresses[levelIndex];
            const auto questionIndex = static_cast<std::size_t>(menu->currentCelebIndex);
            if (questionIndex < levelProgress->levels.size()) questionProgress = &levelProgress->levels[questionIndex];
            // A VIP level shows its own translated title. Without one it falls back to the
            // numbered form that ordinary levels use.
            if (levelProgress->isVip && levelProgress->titleLang) {
                L::LocalizeSingleString(*parts->title, LevelTitle(*levelProgress, LanguageCode(), ""));
            } else {
                L::Localize(*parts->title, L::level_title, L::FixRTLNumbers(" " + std::to_string(levelProgress->levelNum)));
            }
        }
    }
    if (questionProgress == nullptr) {
        engine::Log::Error("gameplay opened on a question that does not exist (level " +
                           std::to_string(menu->currentLevelIndex) + ", question " +
                           std::to_string(menu->currentCelebIndex) + ")");
        return;
    }
    // Reached only with both the level and the question set, which InitLevel dereferences without
    // checking.
    InitLevel();
}

void Gameplay::MirrorRows() {
    Parts& p = *parts;
    const int slot = GameData::Instance().currentLanguage;
    // Multiplying every x by this factor mirrors the row: 1 for left-to-right languages, -1 for
    // Hebrew and Arabic.
    const float side = slot == L::HebrewSlot || slot == L::ArabicSlot ? -1.0f : 1.0f;
    // The wheel leads, on the side reading starts from; the video offer follows on the other.
    Place(*p.wheelTransform, {-kSideButtonX * side, kSideButtonY}, kSideButtonSize);
    Place(*p.videoTransform, {kSideButtonX * side, kSideButtonY}, kSideButtonSize);
    // The present waits where its bar's fill is heading.
    p.presentIcon->SetPosition({kPresentIconX * side, 0});
    p.presentShine->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {kPresentIconX * side, 0}, {200, 200}));
    // Left to right, heart 0 stands at -470 + 28 = -442 and each further one 62 to the right, so
    // heart 1 is at -380. With side -1 the row starts at 442 and runs the other way.
    for (int i = 0; i < QuestionProgress::kMaxLives; ++i)
        p.heartPieces[static_cast<std::size_t>(i)]->GetNode().SetPosition(
            {side * (-470.0f + kHeartSize / 2 + static_cast<float>(i) * (kHeartSize + 6)), 0});
    // The area is centred at 260. Inside it the caption covers 55 to 305 and the countdown 310 to
    // 470 on the screen's axis, so the widths and offsets have to be changed together.
    p.timerArea->SetPosition({260 * side, 0});
    p.nextLife->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {-80 * side, 0}, {250, 70}));
    p.timer->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {130 * side, 0}, {160, 70}));
}

void Gameplay::TextsLocalize() {
    MirrorRows();
    const int multiple = CloudSettings::Instance().multiplePrize;
    L::Localize(*parts->claimButton->LabelText(), L::level_completed_claim_button,
                L::FixRTLNumbers(" x" + std::to_string(multiple)));
}

// The order matters. The word is set in the engine before the board prepares the question with it,
// the keyboard reads the question's letters after that, and the saved state is restored last, when
// both tiles and keys exist to show it.
void Gameplay::InitLevel() {
    Parts& p = *parts;
    QuestionProgress& q = *questionProgress;
    isFailLevel = false;
    solve = {};
    UpdateLevelProgress(static_cast<float>(CountSolvedQuestions(*levelProgress)));

    SetLifeUI();
    // SetLifeUI has just started the countdown if hearts are being refilled. From here on the flag
    // stops later redraws from starting a countdown that already runs; CloseSequence clears it for
    // the next question.
    activeLifeTimer = true;
    HintHandle();
    ShowPictureFrame();

    WordleGame& engine = WordleGame::Shared();
    const SplitString split = engine.SetWord(q.answer);
    if (engine.AnswerArray().empty())
        engine::Log::Error("question " + std::to_string(q.id) + " has an empty answer; the board is empty");
    Board::PrepareQuestion(q, engine);
    CreateTiles(split.splitIndex, split);
    CreateKeyboard();
    LoadGameData();
    ActiveStepButtons();
    // Input is released as the last step, once tiles, keys and board agree.
    p.imageBlock->SetActive(false);
}

// Chooses one frame, points currentImage at that frame's picture and asks for the image.
// Everything later that touches the picture, such as sharing or the solved picture, goes through
// currentImage, so this has to run before them.
void Gameplay::ShowPictureFrame() {
    Parts& p = *parts;
    const QuestionProgress& q = *questionProgress;
    const auto category = static_cast<CategoryFootball>(q.categoryId);
    // The warning does not stop the opening: an unknown number falls to the default branch of the
    // switch and the question stays playable.
    if (q.categoryId < 0 || q.categoryId > static_cast<int>(CategoryFootball::highlight))
        engine::Log::Warning("question " + std::to_string(q.id) + " has the unknown category " +
                             std::to_string(q.categoryId) + "; it shows in the badges' shield");
    p.loader->SetActive(true);
    p.bottomShield->SetActive(false);
    p.categoryText->GetNode().SetActive(false);
    p.flag->GetNode().SetActive(false);

    // People and badges get a portrait shield whose colour tells the kind apart; shirts, old
    // photos, and grounds and highlights get frames of their own.
    Node* frame = p.portrait;
    Node* frameArt = &p.shield->GetNode();
    currentImage = p.celebImage;
    switch (category) {
    case CategoryFootball::player:
    case CategoryFootball::legend:
        SetIcon(*p.shield, category == CategoryFootball::player ? Icons::shieldPlayer : Icons::shieldLegend);
        p.bottomShield->SetActive(true);
        // A position with a translation key follows the language; any other text from the question
        // is shown as it is.
        if (const auto* key = LanguageUtilities::GetPositionKey(q.position)) L::Localize(*p.position, *key);
        else L::LocalizeSingleString(*p.position, q.position);
        break;
    case CategoryFootball::jersey:
    case CategoryFootball::retro:
    case CategoryFootball::stadiums:
    case CategoryFootball::highlight: {
        const FramedPicture& framed = category == CategoryFootball::jersey  ? p.jersey
                                      : category == CategoryFootball::retro ? p.retro
                                                                            : p.stadium;
        frame = framed.frame;
        frameArt = &framed.art->GetNode();
        currentImage = framed.picture;
        break;
    }
    default: {
        const bool coach = category == CategoryFootball::coach;
        SetIcon(*p.shield, coach ? Icons::shieldCoach : Icons::shieldOther);
        p.categoryText->GetNode().SetActive(true);
        p.categoryText->SetColor(Palette::Fill(coach ? Role::gold : Role::background));
        L::Localize(*p.categoryText, CategoryLabel(category));
        break;
    }
    }
    for (Node* each : {p.portrait, p.jersey.frame, p.retro.frame, p.stadium.frame}) each->SetActive(each == frame);
    // Moves the one shine node into the chosen frame, between its picture and its art.
    // CloseSequence brings it back to the portrait.
    PlaceUnder(*p.shine, *frameArt);
    if (category == CategoryFootball::player || category == CategoryFootball::legend) {
        if (auto flag = GameHelper::instance ? GameHelper::instance->GetFootbalFlag(q.nation) : std::nullopt) {
            p.flag->SetSprite(*flag);
            p.flag->GetNode().SetActive(true);
        } else {
            EventsManager::LogEventMissingFlag(q.nation);
        }
    }
    // Cleared and hidden until the cache delivers the picture.
    currentImage->SetSprite({});
    currentImage->GetNode().SetActive(false);
    // The solve's cross-fade changes this alpha, and the image is reused from question to
    // question, so it starts again fully opaque.
    Fading(currentImage->GetNode()).SetAlpha(1);
    const bool highlight = category == CategoryFootball::highlight;
    // Only highlights pass real row and frame numbers; for other categories the three values are 0
    // and both flags are off.
    ImagesData::GetImage(q.imageName, currentImage, p.loader, false, highlight, highlight, highlight ? q.rows : 0,
                         highlight ? q.extraFrames : 0, highlight ? q.frameShow : 0);
    // Dropped first, so a picture left from the previous question cannot be shown for one that has
    // none. The download fills the new container, and FinishLevel looks whether its texture has
    // arrived by then.
    fullLogoSprite.reset();
    if (HasSolvedPicture(category)) {
        fullLogoSprite = std::make_shared<SpriteContainer>();
        ImagesData::DownLoadSprite("full_" + q.imageName, fullLogoSprite);
    }
}

// Walks the formatted answer once and sorts each character into a line and a kind of tile. Letter
// tiles go into tilesObjects in answer order, and their position there is the tile index used by
// the board.
void Gameplay::CreateTiles(int nlIndex, const SplitString& splitString) {
    Parts& p = *parts;
    const std::u16string text = ToUtf16(splitString.formatedStr);
    int tileIndex = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'|') continue;
        // For a text like AB|CD with nlIndex 2, A and B go to the upper line, the bar gets no
        // tile, and C and D go to the lower one. A negative nlIndex puts everything on the lower
        // line.
        Node& line = *p.lines[nlIndex >= 0 && static_cast<int>(i) < nlIndex ? 0 : 1];
        if (IsSpecialSymbol(c)) {
            // The name is more than a label: TilesLayout recognises symbol tiles by the prefix
            // Symbol, so renaming them would change how the line is fitted.
            TileView& symbol = BuildTile(line, "Symbol " + std::to_string(i), kTileSize);
            symbol.GetNode().SetSize({kTileSize / 2, kTileSize});
            symbol.SetLook(TileLook::symbol);
            // A space keeps its half-wide tile but shows no character, which leaves a gap between
            // the words.
            symbol.SetLetter(c == u' ' ? std::string() : ToUtf8(std::u16string(1, c)));
            continue;
        }
        TileView& tile = BuildTile(line, "Tile " + std::to_string(tileIndex), kTileSize);
        auto& button = tile.GetNode().AddComponent<engine::Button>(&tile.Background());
        // Counts letter tiles only. In a text such as A-B, if the hyphen is a special symbol, B
        // has index 1 although it is the third character.
        const int index = tileIndex;
        button.onClick.Connect([this, index] { OnTileClick(index); });
        tilesObjects.push_back(&tile);
        ++tileIndex;
    }
    // An answer on one line sits in the middle of the board.
    const bool oneLine = LiveTiles(*p.lines[0]).empty();
    p.lines[0]->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, -kSecondLineOffset}, kLineSize));
    p.lines[1]->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, oneLine ? 0 : kSecondLineOffset}, kLineSize));
    TilesLayout();
    // Hebrew boards read right to left; the tiles keep their board order.
    for (auto* layout : p.lineLayouts) layout->reverseArrangement = questionProgress->keyboardLang == "he";
}

// Describes both lines to TilesFitting and applies the one scale it returns to every tile, so both
// lines end with letters of equal size. Must run after the tiles are created and before anyone
// relies on their size.
void Gameplay::TilesLayout() {
    std::array<TilesFitting::Line, 2> lines;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& layout = *parts->lineLayouts[i];
        TilesFitting::Line& fit = lines[i];
        fit.containerWidth = kLineSize.x;
        fit.paddingLeft = layout.padding.left;
        fit.paddingRight = layout.padding.right;
        fit.spacing = layout.spacing;
        for (const Node* tile : LiveTiles(*parts->lines[i])) {
            fit.childWidths.push_back(tile->Transform().sizeDelta.x);
            if (tile->Name().rfind("Symbol", 0) == 0) ++fit.symbolTiles;
        }
    }
    const auto scale = TilesFitting::Scale(lines[0], lines[1], kTileSize);
    // Without a scale the tiles keep the size they were built with.
    if (!scale) return;
    for (Node* line : parts->lines)
        for (Node* tile : LiveTiles(*line)) {
            // The result is square and based on the width alone. At a scale of 0.8 a letter tile
            // of 100 becomes 80 by 80, and a symbol tile 50 wide and 100 high becomes 40 by 40.
            const float size = *scale * tile->Transform().sizeDelta.x;
            tile->SetSize({size, size});
        }
}

// Sizes the grid for two rows, creates one key for each letter, and then the Board over those
// keys. The key list given to the board and keyboardObjects have the same order.
void Gameplay::CreateKeyboard() {
    Parts& p = *parts;
    QuestionProgress& q = *questionProgress;
    const auto& letters = *q.letters;
    const int count = static_cast<int>(letters.size());
    // With 20 letters a cell is 1080 / 10 - 15 = 93 wide. With 12 letters the formula gives 165,
    // and the cap brings it down to 140.
    const float cellWidth =
        std::min(kKeyboardWidth / (static_cast<float>(count) * 0.5f) - 15, kMaxKeyCellWidth);
    p.keyboardGrid->cellSize = {cellWidth, kKeyCellHeight};
    // Half the letters per row gives two rows: 14 letters make 7 columns. The lower bound keeps
    // one column when there are fewer than two letters.
    p.keyboardGrid->constraintCount = std::max(1, count / 2);
    std::vector<ILetter*> keys;
    for (int i = 0; i < count; ++i) {
        const std::string text = ToUtf8(std::u16string(1, letters[static_cast<std::size_t>(i)]));
        // The grid has no horizontal spacing of its own, so the 12 taken off the cell width is
        // what separates neighbouring keys.
        KeyView& view = BuildKey(*p.keyboard, "Key " + std::to_string(i), text, cellWidth - 12);
        Letter& letter = view.GetNode().AddComponent<Letter>(view);
        letter.CreateLetter(i, letters[static_cast<std::size_t>(i)]);
        keyboardObjects.push_back(&letter);
        keys.push_back(&letter);
    }
    board = std::make_unique<Board>(q, WordleGame::Shared(), keys);

    // The finger tutorial on the player's very first question.
    GameData& profile = GameData::Instance();
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    // Shown for a profile that has solved nothing yet. Both flags are set before a key is searched
    // for, so the finger is offered once and does not return when the question is reopened.
    if (!finishFingerTutorial && !profile.isFingerTutorial && dataBase && dataBase->questionSolved == 0) {
        profile.isFingerTutorial = true;
        finishFingerTutorial = true;
        const std::u16string answer = ToUtf16(q.answer);
        for (Letter* key : keyboardObjects) {
            // The finger goes to the first key that carries the answer's first letter. If that
            // letter occurs on several keys, the later ones are left alone.
            if (answer.empty() || key->GetLetter() != answer.front()) continue;
            engine::Image& icon = BuildIcon(key->GetNode(), "Finger", Icons::finger, 120);
            icon.GetNode().SetPosition(kFingerOffset);
            finger = &icon.GetNode();
            break;
        }
    }
}

void Gameplay::LoadGameData() {
    // Puts the question's recorded selections back on the board, then draws them. The solved check
    // comes last because it hides the controls that the earlier steps set up.
    board->Restore();
    RefreshBoard();
    if (WordleGame::IsFinishLevel(*questionProgress)) ShowSolvedBoard();
}

void Gameplay::ShowSolvedBoard() {
    Parts& p = *parts;
    // A question opened after it was solved shows its tiles and picture without anything to play
    // with. CloseSequence switches these nodes on again, so the next question need not know what
    // was hidden here.
    for (Node* node : {p.keyboard, p.hearts, p.wheelTransform, p.videoTransform}) node->SetActive(false);
    p.stepBack->GetNode().SetActive(false);
    p.removeAll->GetNode().SetActive(false);
    p.hintFree->GetNode().SetActive(false);
    p.hintCoin->GetNode().SetActive(false);
    p.back->GetNode().SetActive(true);
    p.share->GetNode().SetActive(true);
    p.rateUsBack->SetActive(OffersRateUsStrip());
    // The flag was stored when the question was solved with its solved picture at hand; the
    // request puts that picture into the same image that ShowPictureFrame has just filled.
    if (questionProgress->hasFullLogo)
        ImagesData::GetImage("full_" + questionProgress->imageName, currentImage, p.loader, true);
}

// ---- The board on screen ----

void Gameplay::RefreshBoard() {
    // Redraws every tile and key from the board and keeps no state of its own, so it can be called
    // after any change. While a failure pause runs it must not be called, or the handed-back
    // letters would vanish from the tiles too early.
    for (std::size_t t = 0; t < tilesObjects.size(); ++t) {
        TileView& tile = *tilesObjects[t];
        const ILetter* key = board->KeyInTile(static_cast<int>(t));
        if (key == nullptr) {
            tile.SetLetter("");
            tile.SetLook(TileLook::empty);
            continue;
        }
        tile.SetLetter(ToUtf8(std::u16string(1, key->GetLetter())));
        tile.SetLook(LookOf(key->GetColorState()));
    }
    for (Letter* key : keyboardObjects) key->Refresh();
}

void Gameplay::ActiveStepButtons() {
    // Both buttons follow the same condition. It has to be asked again after each change to the
    // board, since nothing updates the buttons by itself.
    const bool canTakeBack = board && board->CanTakeBack();
    parts->stepBack->SetInteractable(canTakeBack);
    parts->removeAll->SetInteractable(canTakeBack);
}

void Gameplay::RemoveFinger() {
    // Does nothing when no finger is shown, so callers need no check. The pointer is cleared
    // because the node is gone after Destroy and later taps come through here again.
    if (finger == nullptr) return;
    finger->Destroy();
    finger = nullptr;
}

void Gameplay::OnLetterClick(Letter& letter) {
    // While the blocker is on, a pause or a celebration is running and the board must not change
    // under it. This check also covers calls that do not come from a direct tap on the key.
    if (board == nullptr || parts->imageBlock->ActiveSelf()) return;
    if (!EnoughLife()) return;
    engine::Haptics::Shared().Play(engine::HapticPattern::Selection);
    // Only a tap on a key still on the keyboard ends the finger tutorial; taking a letter back
    // from a tile does not.
    if (letter.IsKeyBoard()) RemoveFinger();
    HandleOutcome(board->Tap(letter));
    ActiveStepButtons();
}

void Gameplay::OnTileClick(int tileIndex) {
    if (board == nullptr) return;
    // A tap on a filled tile is handled as a tap on the key it holds, so placing and taking back
    // share the same checks. An empty tile has no key and ignores the tap.
    if (ILetter* key = board->KeyInTile(tileIndex)) {
        for (Letter* letter : keyboardObjects)
            if (letter == key) OnLetterClick(*letter);
    }
}

void Gameplay::HandleOutcome(Board::Outcome outcome) {
    // Drawn before the outcome is acted on, so the letter that completed the word is visible
    // during the celebration or the failure pause.
    RefreshBoard();
    if (outcome.result == Board::Result::solved) FinishLevel();
    if (outcome.result == Board::Result::failed) WaitBeforeAnswer(std::move(outcome.keysToReturn));
}

// Handles a wrong answer in two halves: the records change at once, the screen follows after a
// second. Closing the app during the pause therefore cannot leave the wrong letters placed or save
// the heart.
void Gameplay::WaitBeforeAnswer(std::vector<ILetter*> lettersToKeyboardList) {
    GameData& profile = GameData::Instance();
    QuestionProgress& q = *questionProgress;
    ++profile.totalFails;
    q.lifeNum = std::max(0, q.lifeNum - 1);
    // The record says the keys are back; the tiles keep showing them until the pause ends.
    board->HandBack(lettersToKeyboardList);
    // The flag is reset by InitLevel, so running out of hearts is reported at most once for each
    // opening of a question.
    if (q.lifeNum <= 0 && !isFailLevel) {
        isFailLevel = true;
        EventsManager::LogEventFailedIn5Tries(q.answer);
    }
    parts->imageBlock->SetActive(true);
    Utilities::WaitFunction(*this, kFailPauseSeconds, [this] {
        parts->imageBlock->SetActive(false);
        engine::Haptics::Shared().Play(engine::HapticPattern::Failure);
        SoundController::Play(SoundController::kError);
        RefreshBoard();
        ActiveStepButtons();
        SetLifeUI();
        QuestionProgress& question = *questionProgress;
        // Comes after SetLifeUI, because that is where the refill is scheduled on the question,
        // and the time of full hearts is worked out from the question's record.
        NotificationController::UpdateHeartNotification(
            question.id, question.topicId,
            HeartRefill::FullAt(question, LifeTimerController::Now().deviceNow,
                                LifeTimerController::RefillSeconds()));
        HintHandle();
        // Last, so that the other championship questions receive the hearts as they stand after
        // the refill was scheduled.
        UpdateChampionHearts();
    });
}

void Gameplay::StepBack() {
    // Taking letters back needs a heart just as placing them does; without one the tap opens the
    // popup and the board stays as it is.
    if (board == nullptr || !EnoughLife()) return;
    board->StepBack();
    RefreshBoard();
    ActiveStepButtons();
}

void Gameplay::RemoveAllSelections() {
    if (board == nullptr || !EnoughLife()) return;
    board->RemoveAll();
    RefreshBoard();
    ActiveStepButtons();
}

// ---- Hints ----

void Gameplay::HintHandle() {
    Parts& p = *parts;
    const GameData& profile = GameData::Instance();
    // The free hints decide which button is shown: with one or more left the free button carries
    // their number, at zero the coin button with the price takes its place.
    const bool free = profile.freeHintsAmount > 0;
    p.hintFree->GetNode().SetActive(free);
    p.hintCoin->GetNode().SetActive(!free);
    p.hintCostFree->SetText(std::to_string(profile.freeHintsAmount));
    p.hintCostCoin->SetText(std::to_string(CloudSettings::Instance().hintCost));
    // Without hearts a hint could not take back the keys it moves, so it waits for hearts too.
    const bool available = questionProgress != nullptr && questionProgress->lifeNum > 0;
    p.hintFree->SetInteractable(available);
    p.hintCoin->SetInteractable(available);
}

void Gameplay::Hint() {
    // All reasons to refuse are checked before PayForHint, so a blocked, solved or heartless
    // question costs neither a free hint nor coins.
    if (board == nullptr || parts->imageBlock->ActiveSelf() || WordleGame::IsFinishLevel(*questionProgress)) return;
    if (!EnoughLife()) return;
    const HintPaid paid = PayForHint(GameData::Instance(), CloudSettings::Instance().hintCost);
    // The player cannot pay, so the store opens and the board is left untouched.
    if (paid == HintPaid::needsStore) {
        if (MainMenuController::instance) MainMenuController::instance->OpenStore();
        return;
    }
    if (paid == HintPaid::coins && MainMenuController::instance) MainMenuController::instance->UpdateCoins();
    RemoveFinger();
    // A hint can complete the word like a tap, so its result takes the same path and may start the
    // solve or the failure pause. The shared random source keeps the choice repeatable for a given
    // seed.
    HandleOutcome(board->Hint([](int lo, int hi) { return engine::Random::Shared().Range(lo, hi); }));
    // Paying has changed the number of free hints, and the last one used swaps the free button for
    // the coin button.
    HintHandle();
    ActiveStepButtons();
}

// ---- Hearts ----

bool Gameplay::EnoughLife() {
    // More than a question: with no hearts left it also opens the popup, so it should be called
    // only when the player has tried to do something.
    if (questionProgress == nullptr) return false;
    if (questionProgress->lifeNum > 0) return true;
    MainMenuController* menu = MainMenuController::instance;
    if (menu && !menu->isOutOfHeartsOpen && PopUpManager::Instance) {
        // Set before opening, so that further taps while the popup is up do not open a second one.
        menu->isOutOfHeartsOpen = true;
        PopUpManager::Instance->OpenOutOfHearts();
    }
    return false;
}

// Draws the hearts and keeps the refill going. It also changes state, since it may schedule a
// refill, start the countdown or mark the heart tutorial as seen.
void Gameplay::SetLifeUI() {
    if (questionProgress == nullptr) return;
    Parts& p = *parts;
    QuestionProgress& q = *questionProgress;
    // With 3 hearts the pieces 0, 1 and 2 are full and those from 3 on are empty.
    for (int i = 0; i < QuestionProgress::kMaxLives; ++i)
        SetIcon(*p.heartPieces[static_cast<std::size_t>(i)], i < q.lifeNum ? Icons::heart : Icons::heartEmpty);
    lifeTimer->question = &q;
    const bool full = q.lifeNum >= QuestionProgress::kMaxLives;
    p.timer->GetNode().SetActive(!full);
    p.nextLife->SetActive(!full);
    p.full->SetActive(full);
    if (!full) {
        // Three cases when hearts are short: a refill already scheduled only needs its countdown
        // started once, a new one is scheduled and started, and if scheduling fails the timer is
        // told that there is no connection.
        if (HeartRefill::RefillScheduled(q)) {
            if (!activeLifeTimer) {
                activeLifeTimer = true;
                lifeTimer->StartLifeTimer();
            }
        } else {
            const HeartRefill::Clocks clocks = LifeTimerController::Now();
            if (HeartRefill::Schedule(q, clocks, LifeTimerController::RefillSeconds())) {
                lifeTimer->StartLifeTimer();
            } else {
                lifeTimer->NoInternet();
            }
        }
    }
    GameData& profile = GameData::Instance();
    // The first time a profile runs out of hearts the overlay explains them. The flag is set as it
    // opens, so later redraws with no hearts do not open it again.
    if (questionProgress->lifeNum == 0 && !profile.isLifeTutorial) {
        profile.isLifeTutorial = true;
        p.lifeTutorial->SetActive(true);
        // The heart bar shows above the overlay while it explains.
        p.hearts->SetParent(*p.lifeTutorial);
    }
    HintHandle();
}

void Gameplay::DisableOutOfLifes() {
    Parts& p = *parts;
    // The heart bar was created just before the picture area, so inserting it at that node's index
    // restores the old order. If the picture area now has index 3, the bar takes 3 and the picture
    // moves to 4.
    p.hearts->SetParent(*p.root, p.pictureHome->SiblingIndex());
    p.lifeTutorial->SetActive(false);
}

void Gameplay::UpdateChampionHearts() {
    // Hearts belong to the championship run as a whole, so the current question's are copied
    // across its level. Ordinary questions keep their own.
    if (!isChampionNow || questionProgress == nullptr || levelProgress == nullptr) return;
    HeartRefill::CopyHearts(*questionProgress, *levelProgress);
}

// ---- Picture ----

void Gameplay::ImageClick() {
    Parts& p = *parts;
    SoundController::Play(SoundController::kClick);
    // One method opens and closes the enlarged picture, depending on the flag, which is why
    // CloseSequence can call it to undo an open view.
    isBigImageMode = !isBigImageMode;
    if (isBigImageMode) {
        p.bigImageBackground->SetActive(true);
        // The parent changes before the transform, because the position is relative to the new
        // parent. The 540 square is then drawn at 810.
        p.picture->SetParent(*p.bigImageBackground);
        p.picture->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {kPictureSize, kPictureSize}));
        p.picture->SetScale({kBigImageScale, kBigImageScale});
    } else {
        // Undoes the enlarging step by step. Index 0 makes the picture the first child of its
        // home, and stretching lets it fill the area again.
        p.picture->SetScale({1, 1});
        p.picture->SetParent(*p.pictureHome, 0);
        p.picture->SetTransform(RectTransform::Stretch());
        p.bigImageBackground->SetActive(false);
    }
}

void Gameplay::LuckyWheelClick() {
    // The board lives in the question record, so coming back opens it as it was.
    if (MainMenuController* menu = MainMenuController::instance) menu->GoToScreen(Screens::luckyWheel);
}

void Gameplay::ShareClick() {
    Parts& p = *parts;
    // Until the picture has arrived there is no texture to share, and the tap is ignored.
    if (questionProgress == nullptr || currentImage == nullptr || !currentImage->GetSprite().texture) return;
    SoundController::Play(SoundController::kClick);
    const std::string text = L::Format(L::Text(L::share_text), questionProgress->answer) + " " +
                             CloudSettings::Instance().share_link;
    // The picture as the player sees it: its place in the last frame drawn.
    const auto picture = ShareSheet::CaptureShown(currentImage->GetNode());
    // If the capture gave no picture a null pointer is passed and the text goes out alone. The
    // text contains the answer, which is why the share button is shown only on solved questions.
    const bool saved = ShareSheet::Share(text, picture ? &*picture : nullptr).pictureSaved;
    Node& toast = *p.shareToast->GetNode().Parent();
    const auto path = ShareSheet::PicturePath();
    // Names the folder and the file and leaves out the rest of the path: one that ends in a/b.png
    // is shown as a/b.png.
    p.shareToast->SetText(saved ? (path.parent_path().filename() / path.filename()).string() : std::string());
    toast.SetActive(true);
    Fading(toast).SetAlpha(1);
    StartRoutine(Utilities::FadeOut(Fading(toast), 0.3f, kShareToastSeconds, true, 0));
}

// ---- Completion ----

void Gameplay::UpdateLevelProgress(float value) {
    // The value may lie between two whole numbers while the bar is moving. For 4.6 of 10 the bar
    // is 46 per cent full and the text, cut to a whole number, reads 4/10. A level without
    // questions shows an empty bar.
    const int total = levelProgress ? static_cast<int>(levelProgress->levels.size()) : 0;
    SetBarFill(*parts->progressFill, total > 0 ? value / static_cast<float>(total) : 0);
    parts->progressText->SetText(std::to_string(static_cast<int>(value)) + "/" + std::to_string(total));
}

// Records the solve first and celebrates afterwards. QuestionCompletion updates the data and
// returns what the steps need in `solve`, so skipping or closing the celebration loses nothing
// except a present not yet claimed.
void Gameplay::FinishLevel() {
    Parts& p = *parts;
    engine::Haptics::Shared().Play(engine::HapticPattern::Success);
    SoundController::Play(SoundController::kCorrect);
    p.imageBlock->SetActive(true);
    MainMenuController* menu = MainMenuController::instance;
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (menu == nullptr || dataBase == nullptr) return;
    solve = QuestionCompletion::FinishLevel(GameData::Instance(), *dataBase, *levelProgress, *questionProgress,
                                            menu->currentCelebIndex, isChampionNow, CloudSettings::Instance(),
                                            [](int lo, int hi) { return engine::Random::Shared().Range(lo, hi); });
    isLastLevel = solve.isLastLevel;
    NotificationController::RemoveFromHeartNotification(questionProgress->id, questionProgress->topicId);
    // Makes the next opening of the screen show the following question. A championship needs no
    // index, since OnEnable searches for its next unsolved question.
    if (!isChampionNow) menu->currentCelebIndex = solve.nextCelebIndex;
    if (solve.newLevelOpened) menu->isNewLevelOpen = true;
    ShowToUnlockLine();
    if (solve.fetchLevelToUnlock && solve.levelToUnlock) ImagesData::DownLoadImagesBackground(*solve.levelToUnlock);

    for (Node* node : {p.hearts, p.wheelTransform, p.videoTransform, p.keyboard}) node->SetActive(false);
    // Checked once, at this moment. If the solved picture has not arrived by now, the question
    // keeps its own picture and the flag for later openings is not set.
    if (fullLogoSprite && fullLogoSprite->sprite.texture) {
        questionProgress->hasFullLogo = true;
        p.shine->SetActive(true);
        // The old picture starts to fade at 0.15 seconds and the sprite is exchanged at 0.65, half
        // a second later, when the fade of 0.5 is through.
        Utilities::WaitFunction(*this, 0.15, [this] {
            StartRoutine(Utilities::FadeOut(Fading(currentImage->GetNode()), 0.5f, 0.5f, false, 0));
        });
        Utilities::WaitFunction(*this, 0.65, [this] {
            // FadeLogoAction: the solved picture in place of the question's.
            if (fullLogoSprite) currentImage->SetSprite(fullLogoSprite->sprite);
            StartRoutine(Utilities::FadeIn(Fading(currentImage->GetNode()), 0.5f, 0.5f, 1));
        });
    }
    StartRoutine(ProgressFillUpdate());
    if (solve.presentDue) {
        if (SaveManager* store = SaveManager::Instance()) store->SaveData();
        // The coins are only noted here. They reach the player's balance in GetCoinsClaim, either
        // once or multiplied.
        coinsAnountPresent = solve.presentCoins;
    }
    StartRoutine(Utilities::FadeOut(Fading(*p.bottomBar), 0.3f, 0.3f, false, 0));
    Utilities::WaitFunction(*this, 0.3, [this] { FinishLevel1(); });
}

void Gameplay::ShowToUnlockLine() {
    Parts& p = *parts;
    // The line needs both a level that is still locked and a number of stars left to collect;
    // otherwise it stays hidden and the level pointer is not read.
    p.toUnlock->SetActive(solve.levelToUnlock != nullptr && solve.starsToUnlock > 0);
    if (!p.toUnlock->ActiveSelf()) return;
    L::Localize(*p.toUnlockText, L::next_level_prompt,
                L::FixRTLNumbers(" " + std::to_string(solve.levelToUnlock->levelNum)));
    p.toUnlockAmount->SetText(std::to_string(solve.starsToUnlock));
    // The prompt leads its row in the reading direction: the star and its count sit after it.
    const int slot = GameData::Instance().currentLanguage;
    // Left to right the prompt covers -430 to 250, the star 288 to 352 and the count begins at
    // 350. The factor mirrors all three for Hebrew and Arabic.
    const float side = slot == L::HebrewSlot || slot == L::ArabicSlot ? -1.0f : 1.0f;
    p.toUnlockText->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {-90 * side, 0}, {680, 80}));
    p.toUnlockStar->SetPosition({320 * side, 0});
    p.toUnlockAmount->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {400 * side, 0}, {100, 80}));
}

engine::Routine Gameplay::ProgressFillUpdate() {
    // The solve is already recorded, so the count includes this question and the bar runs from one
    // less up to it. With 5 solved it starts at 4 and passes 4.5 after half a second.
    const float done = static_cast<float>(CountSolvedQuestions(*levelProgress));
    double elapsed = 0;
    while (elapsed < 1) {
        co_await engine::NextFrame();
        elapsed += engine::FrameLoop::Current()->Time().deltaTime;
        const float c = static_cast<float>(std::clamp(elapsed, 0.0, 1.0));
        // Eases in and out: a quarter of the time gives 0.156 of the way, half gives 0.5, and the
        // ends are exactly 0 and 1. PresentBarFill uses the same curve.
        const float eased = 3 * c * c - 2 * c * c * c;
        UpdateLevelProgress(done * eased + (done - 1) * (1 - eased));
    }
    UpdateLevelProgress(done);
}

void Gameplay::FinishLevel1() {
    Parts& p = *parts;
    p.shine->SetActive(true);
    // From here on a tap can end the celebration. The blocker stays on beneath, so no other
    // control reacts.
    p.imageToSkip->SetActive(true);
    MainMenuController* menu = MainMenuController::instance;
    // The star needs a place to fly to and a canvas to fly on. Without them the celebration goes
    // on at the same pace.
    if (menu && menu->starAnimTarget && menu->mainCanvas)
        Utilities::StarAnimation(*p.next->GetNode().Parent(), *menu->mainCanvas, *menu->starAnimTarget, 1);
    Utilities::WaitFunction(*this, 1.5, [this] {
        parts->shine->SetActive(false);
        FinishLevel3();
    });
}

// The text shows the position reached from the start, while only the bar moves. The interval may
// be negative, so its absolute value is displayed.
void Gameplay::SetPresentBar(float fraction) {
    SetBarFill(*parts->presentFill, fraction);
    parts->presentText->SetText(std::to_string(solve.presentPosition) + "/" +
                                std::to_string(std::abs(solve.presentInterval)));
}

void Gameplay::FinishLevel3() { StartRoutine(PresentBarFill()); }

engine::Routine Gameplay::PresentBarFill() {
    Parts& p = *parts;
    // Kept at 1 or more because it is a divisor; an interval of 0 means there is no present to
    // work towards, and the bar is hidden below.
    const float interval = static_cast<float>(std::max(1, std::abs(solve.presentInterval)));
    // Runs from the previous position to the present one: at position 3 of 5 the bar moves from
    // 0.4 to 0.6.
    const float start = static_cast<float>(solve.presentPosition - 1) / interval;
    const float target = static_cast<float>(solve.presentPosition) / interval;
    p.present->SetActive(solve.presentInterval != 0);
    Fading(*p.present).SetAlpha(1);
    SetPresentBar(start);
    double waited = 0;
    while (waited < 0.3) {
        co_await engine::NextFrame();
        waited += engine::FrameLoop::Current()->Time().deltaTime;
    }
    double elapsed = 0;
    while (elapsed < 1) {
        co_await engine::NextFrame();
        elapsed += engine::FrameLoop::Current()->Time().deltaTime;
        const float c = static_cast<float>(std::clamp(elapsed, 0.0, 1.0));
        const float eased = 3 * c * c - 2 * c * c * c;
        SetPresentBar(start + (target - start) * eased);
    }
    SetPresentBar(target);
    p.share->GetNode().SetActive(true);
    // The chain divides here. Without a present due the next button appears; otherwise the present
    // opens and the button has to wait for the claim.
    if (!solve.presentDue) {
        NextClickUI();
        co_return;
    }
    p.presentShine->SetActive(true);
    Utilities::WaitFunction(*this, 1, [this] { PresentProgressFull(); });
}

// Starts the timed opening of the present. The waits of 0.7, 1.9, 0.6, 0.3 and 0.3 seconds add up
// to 3.8 before the claim buttons react, unless the player skips.
void Gameplay::PresentProgressFull() {
    Parts& p = *parts;
    StartRoutine(Utilities::FadeOut(Fading(*p.present), 0.3f, 0.3f, true, 0));
    p.imageDark->SetActive(true);
    Fading(*p.imageDark).SetAlpha(0.6f);
    Utilities::WaitFunction(*this, 0.7, [this] { PresentAnimStart(); });
}

void Gameplay::PresentAnimStart() {
    Parts& p = *parts;
    p.presentAnim->SetActive(true);
    p.presentAnim->SetScale({0.6f, 0.6f});
    // The scaling lasts as long as the wait after it, so the present is replaced by the coins just
    // as it comes to rest. The easing goes a little beyond 1.1 before it settles.
    engine::ScaleTo(*p.presentAnim, {1.1f, 1.1f}, {.duration = 1.9, .ease = engine::Ease::OutBack});
    Utilities::WaitFunction(*this, 1.9, [this] { PresentAnimFinish(); });
}

void Gameplay::PresentAnimFinish() {
    Parts& p = *parts;
    p.coin->SetActive(true);
    p.coinText->SetText(std::to_string(coinsAnountPresent));
    p.presentAnim->SetActive(false);
    p.presentShine->SetActive(false);
    Utilities::WaitFunction(*this, 0.6, [this] { ClaimUI(); });
}

void Gameplay::ClaimUI() {
    Parts& p = *parts;
    StartRoutine(Utilities::FadeOut(Fading(*p.imageDark), 0.3f, 0.3f, true, 0));
    p.claim->SetActive(true);
    // The coin moves into the card shortly before the buttons appear, so the amount already stands
    // there when the player is asked to choose.
    Utilities::WaitFunction(*this, 0.28, [this] { CoinInClaim(true); });
    Utilities::WaitFunction(*this, 0.3, [this] {
        parts->claimButtons->SetActive(true);
        StartRoutine(Utilities::FadeIn(Fading(*parts->claimButtons), 0.3f, 0.3f, 1));
        Utilities::WaitFunction(*this, 0.3, [this] { ClaimButtonsUI(); });
    });
}

// Changes the parent first and the transform second, since the position counts from the new
// parent. Moving the coin back also keeps it ready at its opening place over the picture.
void Gameplay::CoinInClaim(bool inClaim) {
    Parts& p = *parts;
    if (inClaim) {
        p.coin->SetParent(*p.claim);
        p.coin->SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 70}, kCoinSize));
    } else {
        p.coin->SetParent(*p.finish);
        Place(*p.coin, {0, kPresentY}, kCoinSize);
    }
}

void Gameplay::ClaimButtonsUI() {
    Parts& p = *parts;
    if (MainMenuController* menu = MainMenuController::instance) {
        // The old connection is dropped before a new one is made, so one press of back cannot take
        // the coins twice.
        noThanksOnBack.Disconnect();
        noThanksOnBack = menu->backClickEvent.Connect([this] { NoThanksClick(); });
    }
    // Control returns to the player here: both covering layers go off together, as the claim
    // buttons lie beneath them.
    p.imageToSkip->SetActive(false);
    p.imageBlock->SetActive(false);
    // The plain choice appears 1.5 seconds after the claim button. Pressing back takes the single
    // amount even before that.
    Utilities::WaitFunction(*this, 1.5, [this] { parts->noThanks->GetNode().SetActive(true); });
}

void Gameplay::NoThanksClick() {
    // Disconnected before paying, so a further press of back finds no handler that would pay
    // again.
    noThanksOnBack.Disconnect();
    GetCoinsClaim(coinsAnountPresent);
}

void Gameplay::ClaimClick() {
    Parts& p = *parts;
    // Taps are ignored until the buttons have nearly faded in.
    if (Fading(*p.claimButtons).Alpha() < 0.9f) return;
    noThanksOnBack.Disconnect();
    Utilities::DisableButtonAfterClick(*p.claimButton);
    // The coins are paid from the first callback: a present of 20 with a multiplier of 3 gives 60.
    // Until one of the callbacks runs, back is disconnected, so the single amount cannot be taken
    // as well.
    AdsManager::ShowRewardedAd(
        [this] {
            EventsManager::LogEventRewardedFinish("gameplay");
            GetCoinsClaim(coinsAnountPresent * CloudSettings::Instance().multiplePrize);
        },
        [this] {
            // No video: the choice stays open, and back still takes the coins.
            if (MainMenuController* menu = MainMenuController::instance)
                noThanksOnBack = menu->backClickEvent.Connect([this] { NoThanksClick(); });
        });
}

void Gameplay::GetCoinsClaim(int amount) {
    Parts& p = *parts;
    // Credited at once; the flying coins that follow are only for show, so closing the screen
    // during them costs nothing.
    GameData::Instance().coins += amount;
    MainMenuController* menu = MainMenuController::instance;
    // The animation needs a target and a canvas. Without them the shown balances are refreshed
    // directly.
    if (menu && menu->coinAnimTarget && menu->mainCanvas)
        Utilities::Animation(*p.claim, *menu->mainCanvas, *menu->coinAnimTarget, amount);
    else
        CoinController::RefreshAllShown();
    SoundController::Play(SoundController::kReward);
    for (Node* node : {p.coin, p.claim, p.claimButtons, &p.noThanks->GetNode()}) node->SetActive(false);
    CoinInClaim(false);
    Utilities::WaitFunction(*this, 1, [this] { NextClickUI(); });
}

void Gameplay::NextClickUI() {
    Parts& p = *parts;
    // Every way through the celebration ends here, with or without a present, so this is where the
    // layers that hold back input must be off.
    p.imageToSkip->SetActive(false);
    p.imageBlock->SetActive(false);
    p.next->GetNode().SetActive(true);
    const CloudSettings& settings = CloudSettings::Instance();
    const GameData& profile = GameData::Instance();
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    // Asked at the threshold and at each fifteenth solve after it: with a threshold of 10 that is
    // at 10, 25 and 40. The comparison before the remainder keeps lower counts out.
    if (dataBase && !profile.isRateUs && dataBase->questionSolved >= settings.ratingDialogQuestions &&
        (dataBase->questionSolved - settings.ratingDialogQuestions) % 15 == 0) {
        Utilities::WaitFunction(*this, kRateUsDelay, [] { PopUpRateUs::Open(kRateUsDelay); });
    }
    if (solve.presentDue && OffersRateUsStrip())
        Utilities::WaitFunction(*this, kRateUsStripDelay, [this] { parts->rateUsBack->SetActive(true); });
    MainMenuController* menu = MainMenuController::instance;
    if (menu && menu->isNewLevelOpen) {
        // Cleared before the popup opens, so one unlocked level is announced once.
        menu->isNewLevelOpen = false;
        if (PopUpManager::Instance) PopUpManager::Instance->OpenNewLevelOpen();
    }
}

// Jumps to the state the timed steps would have reached: the next button, or the claim card if a
// present is due. Anything a new celebration step leaves on screen has to be settled here too.
void Gameplay::SkipAnimationButton() {
    Parts& p = *parts;
    p.imageToSkip->SetActive(false);
    p.shine->SetActive(false);
    // The routines of the component and of its node are stopped before the final state is set. A
    // step still waiting would otherwise run later and start the sequence again over the finished
    // screen.
    StopAllRoutines();
    GetNode().StopAllRoutines();
    p.share->GetNode().SetActive(true);
    // The skip may come before the exchange of pictures or in the middle of its fade, so both the
    // sprite and the alpha are set to their final values.
    if (questionProgress->hasFullLogo && fullLogoSprite) currentImage->SetSprite(fullLogoSprite->sprite);
    Fading(currentImage->GetNode()).SetAlpha(1);
    UpdateLevelProgress(static_cast<float>(CountSolvedQuestions(*levelProgress)));
    const float interval = static_cast<float>(std::max(1, std::abs(solve.presentInterval)));
    if (!solve.presentDue) {
        p.present->SetActive(solve.presentInterval != 0);
        Fading(*p.present).SetAlpha(1);
        SetPresentBar(static_cast<float>(solve.presentPosition) / interval);
        NextClickUI();
        return;
    }
    // The shown state of the coin, its place in the card and its amount are normally set by three
    // separate steps, so all of them are repeated here.
    p.coin->SetActive(true);
    CoinInClaim(true);
    p.coinText->SetText(std::to_string(coinsAnountPresent));
    for (Node* node : {p.presentAnim, p.presentShine, p.present, p.imageDark}) node->SetActive(false);
    p.claim->SetActive(true);
    p.claimButtons->SetActive(true);
    Fading(*p.claimButtons).SetAlpha(1);
    ClaimButtonsUI();
}

void Gameplay::NextClick() {
    MainMenuController* menu = MainMenuController::instance;
    if (menu == nullptr) return;
    // The championship chooses its own way out: back to the levels when the run is over, or the
    // same screen again for its next unsolved question.
    if (isChampionNow) {
        const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
        const bool dayIsOver = dataBase && dataBase->championObject && dataBase->championObject->needsToDelete;
        // A run the day change marked ends with the question the player was on; the map deletes it.
        if (solve.championsFinished || dayIsOver) {
            // Cleared so that the next question opened from the levels is an ordinary one;
            // OnEnable reads this flag to choose between the two modes.
            menu->isChampionEnter = false;
            menu->GoToScreen(Screens::levels);
        } else {
            menu->GoToScreen(Screens::gamePlay);
        }
        return;
    }
    // With -1 the game screen opens again and reads the question index that FinishLevel moved on;
    // any other value leads to the levels.
    menu->GoToScreen(GameData::Instance().levelCompleted == -1 ? Screens::gamePlay : Screens::levels);
}

// ---- Close sequence ----

void Gameplay::OnDisable() { CloseSequence(); }

// Returns the screen to the state Build left it in, apart from texts and positions set on each
// showing, and lets go of the question. What a solve or an overlay switches on or off has to be
// put back here, or it would show up on the next question.
void Gameplay::CloseSequence() {
    Parts& p = *parts;
    noThanksOnBack.Disconnect();
    RemoveFinger();
    // The board was built over the keys, so it goes before they are destroyed. The finger, a child
    // of one of the keys, went even earlier.
    board.reset();
    for (Letter* key : keyboardObjects) key->GetNode().Destroy();
    keyboardObjects.clear();
    // Destroyed tiles may still be children of the line when the next question is built in the
    // same frame, which is why LiveTiles filters them.
    for (Node* line : p.lines)
        for (std::size_t c = 0; c < line->ChildCount(); ++c) line->Child(c).Destroy();
    tilesObjects.clear();
    // An enlarged picture is a child of the backdrop; it has to go back to its home, or the next
    // question would open without a picture in its place.
    if (isBigImageMode) ImageClick();
    for (Node* node : {p.bottomBar, p.keyboard, p.hearts, p.wheelTransform, p.videoTransform}) {
        node->SetActive(true);
        // The bottom bar was faded out by the solve, so being active is not enough to make it
        // visible again.
        Fading(*node).SetAlpha(1);
    }
    // Also moves the heart bar back from the overlay to the screen.
    if (p.lifeTutorial->ActiveSelf()) DisableOutOfLifes();
    p.stepBack->GetNode().SetActive(true);
    p.removeAll->GetNode().SetActive(true);
    for (Node* node : {p.present, &p.back->GetNode(), &p.next->GetNode(), p.claim, p.claimButtons, p.coin,
                       p.presentAnim, p.imageDark, p.toUnlock, p.imageToSkip, p.imageBlock, p.shine,
                       &p.noThanks->GetNode(), p.bottomShield, &p.categoryText->GetNode(), p.rateUsBack})
        node->SetActive(false);
    p.share->GetNode().SetActive(false);
    // Lets SetLifeUI start the countdown again when the next question opens with a refill already
    // scheduled.
    activeLifeTimer = false;
    heartHeldInBackground = false;
    // The timer must not go on working on a question that is no longer shown.
    lifeTimer->question = nullptr;
    if (currentImage) currentImage->SetSprite({});
    currentImage = nullptr;
    PlaceUnder(*p.shine, p.shield->GetNode());
    // Cleared at the very end, since the steps above may still use the question. From now on a
    // late lifecycle event or heart update finds null and does nothing.
    levelProgress = nullptr;
    questionProgress = nullptr;
}

}  // namespace game
