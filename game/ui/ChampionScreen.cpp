/*
 * Shows the quiz as one of three panels, runs the countdown to midnight and starts new runs. Build
 * creates everything hidden and stores the nodes that OnEnable later fills and switches between.
 * The free, bought and video runs all go through StartRun, which stores the new run and opens
 * gameplay. While the done panel is up, TakeInternetTime sets currentTime and endDay from the
 * trusted clock, Update counts between them, and CloseAtMidnight ends the day. OnDisable stops the
 * clock and drops the time listener, so each showing starts afresh.
 */
#include "game/ui/ChampionScreen.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/features/AdsManager.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/ChampionQueries.h"
#include "game/state/GameData.h"
#include "game/ui/ChampionButton.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;
using L = Languagecontroller;

// 24 * 60 * 60; EndOfDay uses it to find how far into the day a time lies.
constexpr std::int64_t kDaySeconds = 86400;
// Has the shape of FormatTimeLeft's result, so the timer keeps its look while the time is unknown.
constexpr const char* kUnknownTimeLeft = "--:--:--";
constexpr float kTextWidth = 860;
constexpr float kButtonWidth = 680;
// The panels start below the trophy and the title.
constexpr float kPanelTop = 470;

// Placed from the top of its panel, centred across it.
void PlaceFromTop(engine::Node& node, float y, engine::Vec2 size) {
    // Anchor and pivot are both the top centre, so y is the gap between the panel's top edge and
    // the node's own.
    node.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, y}, size, {0.5f, 0}));
}

constexpr LabelStyle kParagraph{.size = Style::body, .wrap = true, .minSize = Style::caption};

engine::Text& Paragraph(engine::Node& panel, std::string name, const L::Translations& key, float y, float height,
                        Role color = Role::ink) {
    // Works on a copy, so the colour set here stays out of the shared style.
    LabelStyle style = kParagraph;
    style.color = color;
    engine::Text& text = BuildLabel(panel, std::move(name), key, style);
    PlaceFromTop(text.GetNode(), y, {kTextWidth, height});
    return text;
}

// A paragraph with a number in it, filled each time the screen shows.
engine::Text& NumberParagraph(engine::Node& panel, std::string name, float y, float height) {
    // Starts empty and has no translation key, because OnEnable writes the finished sentence with
    // its number.
    engine::Text& text = BuildRawLabel(panel, std::move(name), "", kParagraph);
    PlaceFromTop(text.GetNode(), y, {kTextWidth, height});
    return text;
}

KitButton& PanelButton(engine::Node& panel, std::string name, ButtonKind kind, const L::Translations& key, float y) {
    KitButton& button = BuildButton(panel, std::move(name), kind, key, {kButtonWidth, Style::buttonHeight});
    PlaceFromTop(button.GetNode(), y, {kButtonWidth, Style::buttonHeight});
    return button;
}

// Puts `icon` before the button's label, the two centred together and read from the right in
// right-to-left languages.
void IconBeforeLabel(KitButton& button, std::string_view icon, Role tint) {
    // The layout places children in order, so the icon is created first and the button's existing
    // label is moved in after it.
    engine::Node& row = button.Face().CreateChild("Row");
    row.SetTransform(RectTransform::Stretch());
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.spacing = 16;
    row.AddComponent<MirrorInRightToLeft>();
    BuildIcon(row, "Icon", icon, 76, tint);
    engine::Node& label = button.LabelText()->GetNode();
    label.SetParent(row);
    // The width of 0 is only a start: the fitter below sets it from the text, which keeps icon and
    // label centred as a pair whatever the price or the language.
    label.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {0, Style::buttonHeight - 24}));
    label.AddComponent<engine::ContentSizeFitter>().fitWidth = true;
}

engine::Node& Panel(engine::Node& card, const char* name) {
    // Created hidden; ShowPanel turns on the one that fits the state.
    engine::Node& panel = card.CreateChild(name, false);
    panel.SetTransform(RectTransform::Stretch(Style::margin, kPanelTop, Style::margin, Style::margin));
    return panel;
}

}  // namespace

ChampionScreen* ChampionScreen::Instance = nullptr;

ChampionScreen::ChampionScreen() { Instance = this; }

// Clears Instance only if it still points here, so a screen built later keeps its place.
ChampionScreen::~ChampionScreen() {
    if (Instance == this) Instance = nullptr;
}

engine::Node& ChampionScreen::Build(engine::Node& parent) {
    // The root has to start hidden: OnEnable writes through the text pointers, which are null
    // until the code below has set them.
    engine::Node& root = parent.CreateChild("ChampionQuiz", false);
    root.SetTransform(RectTransform::Stretch());
    auto& screen = root.AddComponent<ChampionScreen>();
    engine::Node& card = BuildPanel(root, "Card", Role::surface).GetNode();
    card.SetTransform(RectTransform::Stretch(Style::margin, Style::margin, Style::margin, Style::margin));
    // The trophy ends at 60 + 260 = 320 and the title runs from 340 to 450, so both stay clear of
    // the panels, which begin at 470.
    PlaceFromTop(BuildIcon(card, "Trophy", Icons::trophy, 260, Role::gold).GetNode(), 60, {260, 260});
    PlaceFromTop(BuildLabel(card, "Title", L::champions_quiz_title,
                            {.size = Style::title, .color = Role::gold, .bold = true, .minSize = Style::heading})
                     .GetNode(),
                 340, {kTextWidth, 110});

    engine::Node& lock = Panel(card, "Lock");
    screen.lockScreen = &lock;
    Paragraph(lock, "Description", L::champions_quiz_locked_description, 0, 220);
    engine::Node& badge = lock.CreateChild("Stars");
    PlaceFromTop(badge, 250, {kTextWidth, 140});
    auto& badgeRow = badge.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    badgeRow.childAlignment = engine::ChildAlignment::MiddleCenter;
    badgeRow.spacing = 20;
    badge.AddComponent<MirrorInRightToLeft>();
    BuildIcon(badge, "Star", Icons::star, 120);
    screen.starsToUnlockChampionText =
        &BuildRawLabel(badge, "Amount", "", {.size = Style::title, .color = Role::gold, .bold = true});
    screen.starsToUnlockChampionText->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {0, 120}));
    screen.starsToUnlockChampionText->GetNode().AddComponent<engine::ContentSizeFitter>().fitWidth = true;
    Paragraph(lock, "Info", L::champions_quiz_locked_info, 420, 150, Role::muted);
    PanelButton(lock, "KeepPlaying", ButtonKind::primary, L::champions_quiz_locked_button, 640)
        .onClick.Connect([] {
            if (MainMenuController::instance) MainMenuController::instance->BackClick();
        });

    engine::Node& enter = Panel(card, "Enter");
    screen.enterScreen = &enter;
    screen.champions_quiz_unlock_description = &NumberParagraph(enter, "Description", 0, 320);
    PanelButton(enter, "Enter", ButtonKind::primary, L::champions_quiz_unlock_enter, 420)
        .onClick.Connect([&screen] { screen.EnterClick(); });

    // The rows are placed by hand: text to 200, timer 210 to 340, info 370 to 500, then the buy
    // button from 520. A taller row means moving those beneath it.
    engine::Node& done = Panel(card, "Done");
    screen.doneScreen = &done;
    Paragraph(done, "Description", L::champions_quiz_complete_description, 0, 200);
    screen.timer = &BuildRawLabel(done, "Timer", kUnknownTimeLeft, {.size = Style::title * 1.3f, .color = Role::gold, .bold = true});
    PlaceFromTop(screen.timer->GetNode(), 210, {kTextWidth, 130});
    screen.champions_quiz_complete_info = &NumberParagraph(done, "Info", 370, 130);
    KitButton& buy = BuildRawButton(done, "Buy", ButtonKind::reward, "", {kButtonWidth, Style::buttonHeight});
    PlaceFromTop(buy.GetNode(), 520, {kButtonWidth, Style::buttonHeight});
    // Holds the price, written by OnEnable. The pointer stays good when IconBeforeLabel moves the
    // label, since the same node is only given a new parent.
    screen.buyAmontText = buy.LabelText();
    IconBeforeLabel(buy, Icons::coin, Role::ink);
    buy.tapSound.clear();  // the purchase plays its own
    buy.onClick.Connect([&screen] { screen.BuyButton(); });
    Paragraph(done, "Or", L::champions_quiz_complete_or_watch_video, 680, 80, Role::muted);
    screen.watchVideoButton = &PanelButton(done, "Video", ButtonKind::secondary, L::watch_video_button, 780);
    IconBeforeLabel(*screen.watchVideoButton, Icons::video, Role::ink);
    screen.watchVideoButton->onClick.Connect([&screen] { screen.Video(); });
    return root;
}

void ChampionScreen::OnEnable() {
    // Keeps Update idle until TakeInternetTime has set both ends of the countdown.
    isTimerOn = false;
    oneSec = 0;
    const CloudSettings& settings = CloudSettings::Instance();
    // The amounts and the price are written at each showing, so the texts follow the settings in
    // force at that time.
    L::LocalizeWithNumberMiddle(*champions_quiz_unlock_description, L::champions_quiz_unlock_description, "",
                                settings.championsQuizQuestionsAmount);
    L::LocalizeWithNumberMiddle(*champions_quiz_complete_info, L::champions_quiz_complete_info, "",
                                settings.championsQuizExtraQuestionsAmount);
    buyAmontText->SetText(std::to_string(settings.championsQuizExtraQuestionsPrice));

    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (!dataBase) {
        // Without a database there is no state to draw, so all three panels are hidden.
        ShowPanel(nullptr);
        return;
    }
    // Has to come before the state is read, because dropping an old run changes which panel is
    // due.
    CheckDeleteChampion(*dataBase);
    const std::int32_t total = GetStarsAmountToFinish(*dataBase);
    starsToUnlockChampion = total - dataBase->stars;
    switch (GetChampionState(*dataBase)) {
    case ChampionState::locked:
        starsToUnlockChampionText->SetText(std::to_string(total));
        ShowPanel(lockScreen);
        return;
    case ChampionState::open:
        ShowPanel(enterScreen);
        return;
    case ChampionState::playing:
    case ChampionState::finished:
        ShowPanel(doneScreen);
        if (GameHelper* helper = GameHelper::instance)
            timeListener = helper->takeInternetTime.Connect([this] { TakeInternetTime(); });
        // Draws the time at once if it is already known; the listener above covers the case where
        // it arrives later.
        TakeInternetTime();
        // Both states of this branch need championObject to be set, as it is dereferenced without
        // a check.
        TakePrize(*dataBase->championObject);
        return;
    }
}

void ChampionScreen::OnDisable() {
    isTimerOn = false;
    // The listener captures this screen, so it must not stay connected while the screen is hidden.
    timeListener.Disconnect();
}

void ChampionScreen::ShowPanel(engine::Node* shown) {
    // Compares pointers, so null matches none of them and hides them all.
    for (engine::Node* panel : {lockScreen, enterScreen, doneScreen}) panel->SetActive(panel == shown);
}

void ChampionScreen::TakePrize(ChampionObject& run) {
    if (!run.needsToTakePrize) return;
    // Cleared before anything is opened, so showing the screen again does not bring the prize a
    // second time.
    run.needsToTakePrize = false;
    // A run of one question from a video has no prize.
    if (run.isFromVideo) {
        run.isFromVideo = false;
        return;
    }
    if (PopUpManager::Instance) PopUpManager::Instance->OpenLevelCompleted();
}

void ChampionScreen::TakeInternetTime() {
    const GameHelper* helper = GameHelper::instance;
    // Until the server's time is known there is no midnight to count to (and none to end the run at).
    isTimerOn = helper != nullptr && helper->currentDate != GameHelper::kZeroDate;
    if (!isTimerOn) {
        timer->SetText(kUnknownTimeLeft);
        return;
    }
    // The trusted clock is read only here. Update then counts on from this value until the next
    // time signal sets it again.
    currentTime = helper->TrustedNow();
    endDay = EndOfDay(currentTime);
    timer->SetText(FormatTimeLeft(endDay - currentTime));
}

void ChampionScreen::Update(double deltaTime) {
    if (!isTimerOn) return;
    // Gathers frame times until they make up a second; until then the text is left alone.
    oneSec += static_cast<float>(deltaTime);
    if (oneSec < 1) return;
    ++currentTime;
    // With one second left the next step gives 0, which closes the screen instead of drawing
    // 00:00:00.
    if (endDay - currentTime > 0) {
        timer->SetText(FormatTimeLeft(endDay - currentTime));
        oneSec = 0;
    } else {
        CloseAtMidnight();
    }
}

void ChampionScreen::CloseAtMidnight() {
    // Stops the countdown first, so that Update cannot come here again for the same midnight.
    isTimerOn = false;
    if (MainMenuController* menu = MainMenuController::instance) menu->BackClick();
    if (LevelsDataBase* dataBase = MainMenuController::CurrentDataBase()) dataBase->championObject.reset();
    // Comes after the run is deleted: drawn earlier, the entry would still show the old run and
    // lead a tap into it.
    if (ChampionButton::Instance) ChampionButton::Instance->InitButton();
}

std::int64_t ChampionScreen::EndOfDay(std::int64_t now) {
    // The second modulo keeps the result from 0 to 86399 for times before 1970 as well, where %
    // gives a negative rest. For 90000 it is 3600, so the day ends at 172800. Exactly at midnight
    // it is 0 and the result is a full day ahead, never now itself.
    const std::int64_t intoDay = ((now % kDaySeconds) + kDaySeconds) % kDaySeconds;
    return now + kDaySeconds - intoDay;
}

std::string ChampionScreen::FormatTimeLeft(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3661 seconds give 01:01:01. Hours are not wrapped at 24, and even the largest 64-bit value
    // fits the buffer. The casts match %lld, as std::int64_t may be a different type on some
    // platforms.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void ChampionScreen::EnterClick() { StartRun(CloudSettings::Instance().championsQuizQuestionsAmount, false); }

void ChampionScreen::BuyButton() {
    const std::int32_t price = CloudSettings::Instance().championsQuizExtraQuestionsPrice;
    GameData& profile = GameData::Instance();
    MainMenuController* menu = MainMenuController::instance;
    if (!menu) return;
    if (profile.coins < price) {
        // The buy button has no tap sound of its own, so the click is played here when no purchase
        // follows.
        menu->SoundClick();
        menu->OpenStore();
        return;
    }
    // The run is started before the coins are taken, so a failed start costs nothing. By the time
    // it returns true the menu has been sent to gameplay, and the rest works on locals only.
    if (!StartRun(CloudSettings::Instance().championsQuizExtraQuestionsAmount, false)) return;
    SoundController::Play(SoundController::kSocialMediaReward);
    profile.coins -= price;
    profile.totalCoinsSpend += price;
    // Follows the subtraction, so that the menu shows the new balance.
    menu->UpdateCoins();
}

void ChampionScreen::Video() {
    Utilities::DisableButtonAfterClick(*watchVideoButton);
    // The answer may come after this screen is gone: it finds the live one.
    AdsManager::ShowRewardedAd(
        [] {
            if (ChampionScreen::Instance) ChampionScreen::Instance->OnRewardedAdFromVideo();
        },
        {});
}

// The true marks the run as coming from a video, which makes TakePrize skip the prize popup when
// it is finished.
void ChampionScreen::OnRewardedAdFromVideo() { StartRun(1, true); }

bool ChampionScreen::StartRun(int count, bool isFromVideo) {
    MainMenuController* menu = MainMenuController::instance;
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (!menu || !dataBase) return false;
    // The random source is passed in as a function, so the drawing itself does not depend on the
    // engine's generator.
    std::vector<QuestionProgress> questions =
        GetListOfLevels(*dataBase, count, [](int lo, int hi) { return engine::Random::Shared().Range(lo, hi); });
    // Leaves before StartChampionRun, so a run already stored stays as it was.
    if (questions.empty()) {
        engine::Log::Warning("the champions quiz has no questions to draw from this database; no run started");
        return false;
    }
    StartChampionRun(*dataBase, std::move(questions), isFromVideo);
    // Must be set before the screen change, as in ChampionButton::ButtonClick, for gameplay to
    // open with it.
    menu->isChampionEnter = true;
    menu->GoToScreen(Screens::gamePlay);
    return true;
}

}  // namespace game
