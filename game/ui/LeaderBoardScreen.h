#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "game/features/LeaderBoardObject.h"
#include "game/features/LeaderBoardReport.h"
#include "protocol/LeaderboardProtocol.h"

namespace engine {
class Node;
}

namespace game {

class KitButton;
class LeaderBoardScroll;

// The index of a list in `leaderBoardsLists`.
enum class LeaderBoardListIndex : std::int32_t {
    leaderBoardUsersGlobalWeek = 0,
    leaderBoardUsersGlobalMonth = 1,
    leaderBoardUsersGlobalAllTime = 2,
    leaderBoardUsersLocalWeek = 3,
    leaderBoardUsersLocalMonth = 4,
    leaderBoardUsersLocalAllTime = 5,
};

// The leaderboards: world or country, week, month or all time. Each time it shows it reports the player's stars
// for the three periods (a new period's id is learnt and reported again), then fetches the chosen list; a tab
// fetches its list the first time it is chosen in a showing. While a request runs a blocker covers the screen; a
// failure shows the error panel with its retry. Before the player has a name it only opens the name popup.
class LeaderBoardScreen : public engine::Component {
public:
    static constexpr float kHeaderHeight = 400;

    // Builds the screen into `parent` (hidden) and returns its root, which carries the component.
    static engine::Node& Build(engine::Node& parent);

    // The live screen, or null.
    static LeaderBoardScreen* Instance;

    LeaderBoardScreen();
    ~LeaderBoardScreen() override;

    void GlobalClick();
    void LocalClick();
    void WeekClick();
    void MonthClick();
    void AllTimeClick();
    // The error panel's retry: reports again, then fetches.
    void TryAgainGetData();

    // The list a view and period show.
    static LeaderBoardListIndex ListIndex(bool isGlobal, protocol::LeaderboardType type);
    LeaderBoardListIndex SelectedList() const { return ListIndex(isGlobalSelected, selectedPeriod); }

    KitButton* globalButton = nullptr;
    KitButton* localButton = nullptr;
    KitButton* weekButton = nullptr;
    KitButton* monthButton = nullptr;
    KitButton* allTimeButton = nullptr;
    std::array<LeaderBoardObject, 6> leaderBoardsLists;
    engine::Node* imageBlock = nullptr;
    engine::Node* noInternetObject = nullptr;
    engine::Node* spinner = nullptr;
    LeaderBoardScroll* leaderBoardScroll = nullptr;
    bool isWeekUpdate = false;
    bool isMonthUpdate = false;
    bool isAllTimeUpdate = false;
    bool hasCallError = false;
    // The tabs chosen; they stay while the scene lives.
    bool isGlobalSelected = true;
    protocol::LeaderboardType selectedPeriod = protocol::LeaderboardType::Week;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(double deltaTime) override;

private:
    // Reports every period not yet accepted in this showing; shows the chosen list once all are.
    void UpdateAllLeaderBoards();
    void OnReported(protocol::LeaderboardType type, LeaderBoardReport::Outcome outcome);
    bool AllPeriodsAccepted() const;
    // Shows the chosen list, fetching it when this showing has not yet.
    void CurrentLeaderBoardClick();
    void GetLeaderBoardCall(protocol::LeaderboardType type, LeaderBoardListIndex index, bool isGlobal);
    void ShowError();
    void SetTabs();
    bool& PeriodFlag(protocol::LeaderboardType type);
    void EmptyLists();
    void OpenNamePopup(bool isFirstEnter);
    // Whether an answer asked for now is still wanted when it arrives: the screen is there, neither hidden nor
    // moved on to another round of requests meanwhile.
    std::function<bool()> StillWaiting();

    // Answers meant for an earlier showing or an earlier round of reports are dropped.
    std::uint64_t round = 0;
    int reportsFinished = 0;
};

}  // namespace game
