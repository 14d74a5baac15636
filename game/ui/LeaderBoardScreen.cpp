/*
 * Runs the leaderboard screen as a chain of requests: stars are reported for each period, and once
 * all three are accepted the chosen list is fetched and handed to the scroll. Tabs change the
 * selection and enter the same chain through CurrentLeaderBoardClick, which goes back to reporting
 * if a period is still open. Lists already fetched are kept until the screen is hidden or shown
 * anew, so returning to a tab needs no request. The round counter ties callbacks to the requests
 * that started them: whatever raises it makes earlier answers stale. The blocker and the error
 * panel follow the chain's state.
 */
#include "game/ui/LeaderBoardScreen.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/features/VantoroApi.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/CloudSettings.h"
#include "game/state/GameData.h"
#include "game/ui/LeaderBoardCell.h"
#include "game/ui/LeaderBoardScroll.h"
#include "game/ui/PopUpUserName.h"

namespace game {
namespace {

using engine::RectTransform;
using nlohmann::json;
using protocol::LeaderboardType;

constexpr float kSide = 40;
constexpr float kTitleHeight = 100;
constexpr engine::Vec2 kBigTab{490, 120};
constexpr engine::Vec2 kSmallTab{323, 100};
constexpr float kTabGap = 16;
constexpr float kSpinner = 120;
constexpr float kSpinnerTurnsPerSecond = 1;

// A row of tabs `top` down the screen, laid out from the right in right-to-left languages.
engine::Node& TabRow(engine::Node& root, const char* name, float top, float height) {
    engine::Node& row = root.CreateChild(name);
    // 1080 - 2 * 40 leaves a row 1000 wide; the two big tabs with their gap take 2 * 490 + 16 =
    // 996 of it.
    row.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, top}, {1080 - 2 * kSide, height}, {0.5f, 0}));
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.spacing = kTabGap;
    layout.reverseArrangement = LanguageUtilities::IsRightToLeft();
    return row;
}

KitButton& Tab(engine::Node& row, const char* name, const Languagecontroller::Translations& key, engine::Vec2 size,
               std::function<void()> onClick) {
    KitButton& tab = BuildButton(row, name, ButtonKind::secondary, key, size);
    tab.onClick.Connect(std::move(onClick));
    return tab;
}

// The chosen tab is raised with its text in gold; the others sit flat with muted text.
void ShowTab(KitButton& tab, bool selected) {
    tab.SetRole(selected ? Role::surfaceRaised : Role::surface);
    // The role is set before the text colour, so the colour chosen here is the last one applied. A
    // tab without a label just changes its role.
    if (engine::Text* text = tab.LabelText()) text->SetColor(Palette::Fill(selected ? Role::gold : Role::muted));
}

}  // namespace

LeaderBoardScreen* LeaderBoardScreen::Instance = nullptr;

// The newest screen takes over Instance.
LeaderBoardScreen::LeaderBoardScreen() { Instance = this; }

LeaderBoardScreen::~LeaderBoardScreen() {
    // If a newer screen has already taken Instance, destroying this one must leave that pointer
    // alone.
    if (Instance == this) Instance = nullptr;
}

engine::Node& LeaderBoardScreen::Build(engine::Node& parent) {
    // Created inactive, so the pointers that OnEnable relies on are filled in before the screen is
    // first shown.
    engine::Node& root = parent.CreateChild("Leaderboard", false);
    root.SetTransform(RectTransform::Stretch());
    auto& screen = root.AddComponent<LeaderBoardScreen>();

    BuildLabel(root, "Title", Languagecontroller::leaderboard_title,
               {.size = Style::title, .color = Role::gold, .bold = true, .minSize = Style::heading})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 16}, {1080 - 2 * kSide, kTitleHeight}, {0.5f, 0}));

    engine::Node& views = TabRow(root, "Views", 130, kBigTab.y);
    screen.globalButton = &Tab(views, "World", Languagecontroller::leaderboard_global, kBigTab,
                               [&screen] { screen.GlobalClick(); });
    screen.localButton = &Tab(views, "Country", Languagecontroller::leaderboard_local, kBigTab,
                              [&screen] { screen.LocalClick(); });
    engine::Node& periods = TabRow(root, "Periods", 270, kSmallTab.y);
    screen.weekButton = &Tab(periods, "Week", Languagecontroller::leaderboard_week, kSmallTab,
                             [&screen] { screen.WeekClick(); });
    screen.monthButton = &Tab(periods, "Month", Languagecontroller::leaderboard_month, kSmallTab,
                              [&screen] { screen.MonthClick(); });
    screen.allTimeButton = &Tab(periods, "AllTime", Languagecontroller::leaderboard_alltime, kSmallTab,
                                [&screen] { screen.AllTimeClick(); });
    // Needs all five tab pointers, so it comes after the last tab is built.
    screen.SetTabs();

    engine::Node& list = root.CreateChild("List");
    // As wide as a row on every screen, the height of what is left under the tabs.
    constexpr float kBottom = 20;
    // Stretched over the parent's height less 420 and moved down by (400 - 20) / 2 = 190. On a
    // parent 1920 high the list is 1500 high and runs from 400 to 1900.
    list.SetTransform(RectTransform{.anchorMin = {0.5f, 0},
                                    .anchorMax = {0.5f, 1},
                                    .anchoredPosition = {0, (kHeaderHeight - kBottom) / 2},
                                    .sizeDelta = {LeaderBoardCell::kWidth, -(kHeaderHeight + kBottom)}});
    screen.leaderBoardScroll = &LeaderBoardScroll::Build(list);
    // The false marks a rename from the player's row, as against the first entry that OnEnable
    // opens with true.
    screen.leaderBoardScroll->onEditName = [&screen] { screen.OpenNamePopup(false); };

    // The error panel over the list, with its retry.
    engine::Image& error = BuildPanel(list, "NoInternet", Role::surface);
    error.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 80}, {920, 760}, {0.5f, 0}));
    engine::Node& errorNode = error.GetNode();
    BuildIcon(errorNode, "Icon", Icons::globe, 140, Role::muted)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 50}, {140, 140}, {0.5f, 0}));
    BuildLabel(errorNode, "Title", Languagecontroller::no_internet_title,
               {.size = Style::heading, .color = Role::gold, .bold = true, .minSize = Style::body})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 220}, {820, 90}, {0.5f, 0}));
    BuildLabel(errorNode, "Description", Languagecontroller::no_internet_description,
               {.size = Style::body, .color = Role::ink, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 330}, {820, 200}, {0.5f, 0}));
    KitButton& retry = BuildButton(errorNode, "TryAgain", ButtonKind::primary, Languagecontroller::no_internet_try_again,
                                   {560, Style::buttonHeight});
    retry.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -60}, {560, Style::buttonHeight}, {0.5f, 1}));
    retry.onClick.Connect([&screen, &retry] {
        Utilities::DisableButtonAfterClick(retry);
        screen.TryAgainGetData();
    });
    screen.noInternetObject = &errorNode;
    // Starts hidden; ShowError brings it up, and starting a new round of reports or showing a list
    // takes it away.
    screen.noInternetObject->SetActive(false);

    // Over the whole screen while a request runs: touches stop here, a token turns over the list.
    engine::Image& block = BuildPanel(root, "Block", Role::background, KitArt::card);
    // Fully transparent: the panel is there to catch touches, not to be seen.
    block.SetColor(engine::Color{0, 0, 0, 0});
    screen.imageBlock = &block.GetNode();
    screen.spinner = &BuildIcon(*screen.imageBlock, "Spinner", Icons::wheel, kSpinner, Role::gold).GetNode();
    // Half the header's height, 200, below the screen's centre, which is the middle of the space
    // under the header.
    screen.spinner->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, kHeaderHeight / 2}, {kSpinner, kSpinner}));
    screen.imageBlock->SetActive(false);
    return root;
}

LeaderBoardListIndex LeaderBoardScreen::ListIndex(bool isGlobal, LeaderboardType type) {
    // The result must keep to the order of LeaderBoardListIndex: week, month and all time are 0 to
    // 2 and the country lists follow 3 later, so the country's month is 1 + 3 = 4.
    int index = type == LeaderboardType::Week ? 0 : type == LeaderboardType::Month ? 1 : 2;
    if (!isGlobal) index += 3;
    return static_cast<LeaderBoardListIndex>(index);
}

void LeaderBoardScreen::OnEnable() {
    // Without a name nothing is reported or fetched; the popup opens and the rest is skipped.
    if (!GameData::Instance().isEnterLeaderBoard) {
        OpenNamePopup(true);
        return;
    }
    // Each showing starts afresh: with the lists empty and the three flags down, every period is
    // reported again and the chosen list is fetched anew.
    EmptyLists();
    leaderBoardScroll->HideCells();
    isWeekUpdate = isMonthUpdate = isAllTimeUpdate = false;
    UpdateAllLeaderBoards();
}

void LeaderBoardScreen::OnDisable() {
    EmptyLists();
    // Makes answers still under way stale. They will then not lift the blocker either, so it is
    // lifted here.
    ++round;
    imageBlock->SetActive(false);
}

void LeaderBoardScreen::Update(double deltaTime) {
    if (!imageBlock->ActiveSelf()) return;
    // One turn a second: a frame of 0.05 seconds adds 18 degrees. The remainder keeps the angle
    // from growing without end while a request runs.
    const float turned = spinner->Transform().rotation + static_cast<float>(deltaTime) * 360 * kSpinnerTurnsPerSecond;
    spinner->SetRotation(std::fmod(turned, 360.0f));
}

std::function<bool()> LeaderBoardScreen::StillWaiting() {
    // The round is copied now and compared later. The node is tested first, because reading round
    // through this is valid only while the screen exists.
    return [screen = engine::NodeRef(&GetNode()), this, asked = round] { return screen.Get() && asked == round; };
}

void LeaderBoardScreen::EmptyLists() {
    for (LeaderBoardObject& list : leaderBoardsLists) list.Clear();
}

void LeaderBoardScreen::OpenNamePopup(bool isFirstEnter) { PopUpUserName::Open(isFirstEnter); }

// Returns a reference, so the same lookup serves both for testing a period and for marking it
// accepted.
bool& LeaderBoardScreen::PeriodFlag(LeaderboardType type) {
    switch (type) {
    case LeaderboardType::Week: return isWeekUpdate;
    case LeaderboardType::Month: return isMonthUpdate;
    case LeaderboardType::AllTime: break;
    }
    return isAllTimeUpdate;
}

bool LeaderBoardScreen::AllPeriodsAccepted() const { return isWeekUpdate && isMonthUpdate && isAllTimeUpdate; }

void LeaderBoardScreen::UpdateAllLeaderBoards() {
    noInternetObject->SetActive(false);
    imageBlock->SetActive(true);
    hasCallError = false;
    // Raised before the loop below calls StillWaiting, so the new reports carry the new number and
    // older ones drop out.
    ++round;
    // Accepted periods count as finished from the start. If only the week is accepted this begins
    // at 1, and the two reports sent bring it to 3.
    reportsFinished = static_cast<int>(isWeekUpdate) + static_cast<int>(isMonthUpdate) + static_cast<int>(isAllTimeUpdate);
    // CurrentLeaderBoardClick calls back here only when a period is still open, so the two cannot
    // call each other without end.
    if (AllPeriodsAccepted()) {
        CurrentLeaderBoardClick();
        return;
    }
    VantoroApi* api = VantoroApi::Get();
    if (!api) {
        engine::Log::Warning("no leaderboard client: the leaderboard cannot load");
        ShowError();
        return;
    }
    for (LeaderboardType type : protocol::kLeaderboardTypes) {
        // After a partly failed round only the periods still open are sent again.
        if (PeriodFlag(type)) continue;
        // The still test is made when the report is sent, not when it returns, which is what lets
        // it notice a later round.
        LeaderBoardReport::ReportStars(*api, type, [this, type, still = StillWaiting()](LeaderBoardReport::Outcome outcome) {
            if (still()) OnReported(type, outcome);
        });
    }
}

void LeaderBoardScreen::OnReported(LeaderboardType type, LeaderBoardReport::Outcome outcome) {
    if (outcome == LeaderBoardReport::Outcome::failed) hasCallError = true;
    if (outcome == LeaderBoardReport::Outcome::accepted) PeriodFlag(type) = true;
    // Decides nothing until the last of the three has finished. With week and month in, the count
    // is 2 and the blocker stays up.
    if (++reportsFinished < static_cast<int>(std::size(protocol::kLeaderboardTypes))) return;
    // Three ways on: all accepted shows the list; some not accepted but none failed reports those
    // again; any failure shows the error, keeping the flags of the accepted periods for the retry.
    if (AllPeriodsAccepted()) {
        CurrentLeaderBoardClick();
    } else if (!hasCallError) {
        UpdateAllLeaderBoards();  // a new period: its stars go again with its id
    } else {
        ShowError();
    }
}

void LeaderBoardScreen::ShowError() {
    noInternetObject->SetActive(true);
    // The blocker covers the whole screen, so it must go for the retry button to be reachable.
    imageBlock->SetActive(false);
}

// If the reports had gone through and just the list failed, the flags are still set and this goes
// straight on to fetching the list.
void LeaderBoardScreen::TryAgainGetData() { UpdateAllLeaderBoards(); }

void LeaderBoardScreen::CurrentLeaderBoardClick() {
    // Tabs come here too, so a tap after a failed report starts the reports again instead of
    // fetching.
    if (!AllPeriodsAccepted()) {
        UpdateAllLeaderBoards();
        return;
    }
    noInternetObject->SetActive(false);
    // Takes the previous list's rows away first, so they are not seen under the newly chosen tab
    // while its own list loads.
    leaderBoardScroll->HideCells();
    const LeaderBoardListIndex index = SelectedList();
    const LeaderBoardObject& list = leaderBoardsLists[static_cast<std::size_t>(index)];
    // An empty list counts as not fetched, so a list emptied by EmptyLists is asked for again.
    if (!list.Empty()) {
        // Needed when coming from UpdateAllLeaderBoards, which has put the blocker up.
        imageBlock->SetActive(false);
        leaderBoardScroll->InitData(list);
    } else {
        GetLeaderBoardCall(selectedPeriod, index, isGlobalSelected);
    }
}

void LeaderBoardScreen::GetLeaderBoardCall(LeaderboardType type, LeaderBoardListIndex index, bool isGlobal) {
    VantoroApi* api = VantoroApi::Get();
    if (!api) {
        ShowError();
        return;
    }
    imageBlock->SetActive(true);
    // Raised before StillWaiting is called below, so this request belongs to the new round and any
    // earlier one is ignored.
    ++round;
    auto answered = [this, type, index, still = StillWaiting()](const json& node, bool isError) {
        // A stale answer must leave the blocker alone, since it may now belong to a newer request.
        if (!still()) return;
        imageBlock->SetActive(false);
        LeaderBoardObject& list = leaderBoardsLists[static_cast<std::size_t>(index)];
        // Made when the answer arrives, so the player's own row reflects the game data of that
        // moment.
        const LeaderBoardPlayerStats own = LeaderBoardReport::PlayerRow(GameData::Instance(), type);
        // An error skips ReadAnswer altogether; an answer it rejects ends in the same error panel.
        if (isError ||
            !list.ReadAnswer(node, VantoroApi::GetPlayerId(), CloudSettings::Instance().leaderboardGoldNames, own)) {
            ShowError();
            return;
        }
        // The list is stored under the index it was asked for, but drawn only if that tab is still
        // the chosen one.
        if (SelectedList() == index) leaderBoardScroll->InitData(list);
    };
    if (isGlobal) {
        api->GetGlobalLeaderboard(static_cast<int>(type), std::move(answered));
    } else {
        api->GetLocalLeaderboard(static_cast<int>(type), std::move(answered));
    }
}

void LeaderBoardScreen::SetTabs() {
    // Redraws all five tabs from the two selection fields, so one in each row is highlighted
    // whichever was tapped.
    ShowTab(*globalButton, isGlobalSelected);
    ShowTab(*localButton, !isGlobalSelected);
    ShowTab(*weekButton, selectedPeriod == LeaderboardType::Week);
    ShowTab(*monthButton, selectedPeriod == LeaderboardType::Month);
    ShowTab(*allTimeButton, selectedPeriod == LeaderboardType::AllTime);
}

void LeaderBoardScreen::GlobalClick() {
    // The selection changes first, because both SetTabs and SelectedList read it. The other tab
    // handlers keep the same order.
    isGlobalSelected = true;
    SetTabs();
    CurrentLeaderBoardClick();
}

void LeaderBoardScreen::LocalClick() {
    isGlobalSelected = false;
    SetTabs();
    CurrentLeaderBoardClick();
}

void LeaderBoardScreen::WeekClick() {
    // The world or country choice is left as it was, so changing the period stays within the same
    // view.
    selectedPeriod = LeaderboardType::Week;
    SetTabs();
    CurrentLeaderBoardClick();
}

void LeaderBoardScreen::MonthClick() {
    selectedPeriod = LeaderboardType::Month;
    SetTabs();
    CurrentLeaderBoardClick();
}

void LeaderBoardScreen::AllTimeClick() {
    selectedPeriod = LeaderboardType::AllTime;
    SetTabs();
    CurrentLeaderBoardClick();
}

}  // namespace game
