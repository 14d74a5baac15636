/*
 * Shows a leaderboard as a recycled list, with the player's own row pinned over its bottom and two
 * jump buttons. As the list's data source it supplies the count, builds cells and binds them to
 * entries. InitData loads a list and reveals it over the following two frames, while HideCells
 * takes it out of sight and holds back scroll handling until then. Scroll movement decides whether
 * the pinned row is needed, and drags bring up the jump buttons, which fade again afterwards.
 */
#include "game/ui/LeaderBoardScroll.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/ScrollView.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/LanguageUtilities.h"
#include "game/ui/LeaderBoardCell.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kPinnedPadding = 10;
constexpr float kJumpButton = 100;

// A jump button on the trailing side of the list, `bottom` up from its bottom edge.
RectTransform JumpPlace(float top, float bottom) {
    // The trailing side is the right one, or the left in right-to-left languages; x then moves the
    // button inwards by half a margin.
    const float side = LanguageUtilities::IsRightToLeft() ? 0.0f : 1.0f;
    const float x = side > 0 ? -Style::margin / 2 : Style::margin / 2;
    // A top of 0 or more places the button from the upper edge and ignores bottom; a negative top,
    // such as the -1 passed for the lower button, selects the bottom edge.
    if (top >= 0) return RectTransform::Fixed({side, 0}, {x, top}, {kJumpButton, kJumpButton}, {side, 0});
    return RectTransform::Fixed({side, 1}, {x, -bottom}, {kJumpButton, kJumpButton}, {side, 1});
}

engine::OpacityGroup& JumpButton(engine::Node& parent, const char* name, std::string_view icon, RectTransform place,
                                 std::function<void()> onClick) {
    KitButton& button = BuildIconButton(parent, name, icon, kJumpButton);
    button.GetNode().SetTransform(place);
    button.onClick.Connect(std::move(onClick));
    // Starts fully transparent. The returned group sits on the button's own node, so callers reach
    // that node through it.
    return button.GetNode().AddComponent<engine::OpacityGroup>(0);
}

}  // namespace

LeaderBoardScroll::LeaderBoardScroll(engine::ScrollView& scroll, engine::RecyclingList& list)
    : scrollView(scroll), _recyclingListView(list) {}

LeaderBoardScroll& LeaderBoardScroll::Build(engine::Node& parent) {
    engine::Node& root = parent.CreateChild("LeaderBoardList");
    root.SetTransform(RectTransform::Stretch());

    engine::Node& viewport = root.CreateChild("Scroll");
    viewport.SetTransform(RectTransform::Stretch());
    engine::Node& content = viewport.CreateChild("Content");
    auto& scroll = viewport.AddComponent<engine::ScrollView>(&content);
    auto& list = viewport.AddComponent<engine::RecyclingList>(scroll, LeaderBoardCell::kHeight, LeaderBoardCell::kSpacing);
    auto& board = root.AddComponent<LeaderBoardScroll>(scroll, list);
    // One group on the content fades the rows together, whichever cells are in use; 0 keeps them
    // unseen until InitData reveals them.
    board.rows = &content.AddComponent<engine::OpacityGroup>(0);

    // The pinned row: the player's row over the bottom of the list.
    engine::Image& pinned = BuildPanel(root, "UserRow", Role::surfaceRaised);
    // 140 + 2 * 10 = 160 high and 1020 wide. The padding on each side then leaves the inner cell
    // 1000 by 140, the same as a row in the list.
    const float pinnedHeight = LeaderBoardCell::kHeight + 2 * kPinnedPadding;
    pinned.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -kPinnedBottom},
                                                       {LeaderBoardCell::kWidth + 2 * kPinnedPadding, pinnedHeight},
                                                       {0.5f, 1}));
    board.userRowBg = &pinned.GetNode();
    engine::Node& pinnedCell = board.userRowBg->CreateChild("Cell");
    pinnedCell.SetTransform(RectTransform::Stretch(kPinnedPadding, kPinnedPadding, kPinnedPadding, kPinnedPadding));
    board.currentUserRow = &LeaderBoardCell::Build(pinnedCell);
    // Looks up board.onEditName at the tap, because the screen sets it only after Build has
    // returned.
    board.currentUserRow->onEditName = [&board] {
        if (board.onEditName) board.onEditName();
    };
    board.userRowBg->SetActive(false);

    board.topScroll = &JumpButton(root, "Top", Icons::caretUp, JumpPlace(Style::margin / 2, 0), [&board] { board.Top(); });
    board.bottomScroll = &JumpButton(root, "Bottom", Icons::caretDown, JumpPlace(-1, kBottomButtonOverPinned),
                                     [&board] { board.Bottom(); });
    board.topScroll->GetNode().SetActive(false);
    board.bottomScroll->GetNode().SetActive(false);
    scroll.onValueChanged.Connect([&board](engine::Vec2) { board.OnScrollMoved(); });
    // Connected last, once the members used by the data source callbacks are in place.
    list.SetDataSource(&board);
    return board;
}

int LeaderBoardScroll::ItemCount() const { return static_cast<int>(_contactList.size()); }

void LeaderBoardScroll::CreateCell(engine::Node& cell) {
    LeaderBoardCell& row = LeaderBoardCell::Build(cell);
    // Set once when the cell is built; the cell itself lets the tap through only while it shows
    // the player's row.
    row.onEditName = [this] {
        if (onEditName) onEditName();
    };
}

void LeaderBoardScroll::BindCell(engine::Node& cell, int index) {
    LeaderBoardCell* row = cell.GetComponent<LeaderBoardCell>();
    // Guards the lookup below against an index outside the current entries.
    if (!row || index < 0 || index >= ItemCount()) return;
    // Named after the place it shows, so a path finds a row however the rows were reused.
    cell.SetName("Row " + std::to_string(index));
    row->ConfigureCell(_contactList[static_cast<std::size_t>(index)], index);
}

void LeaderBoardScroll::InitData(const LeaderBoardObject& list) {
    // The two differ: userPlace is the position shown on the pinned row, while userIndex is where
    // the player's row sits among the listed entries, negative when it is not there.
    userPlace = list.userPlace;
    userIndex = list.userIndex;
    _contactList = list.LeaderBoard;
    // A fling left over from the previous list would otherwise go on moving the new one away from
    // its top.
    scrollView.StopMovement();
    scrollView.SetOffset({0, 0});
    _recyclingListView.Reload();
    currentUserRow->ConfigureCell(list.playerStats, userPlace);
    bottomScroll->GetNode().SetTransform(JumpPlace(-1, kBottomButtonOverPinned));
    // The jump buttons become active below but stay transparent until the first drag.
    topScroll->SetAlpha(0);
    bottomScroll->SetAlpha(0);
    // The rows come in on the next frame and the pinned row on the one after, once the list has laid them out.
    Utilities::WaitFrameFunction(*this, [this] {
        // Must be cleared before OnScrollMoved runs in the next step, which returns at once while
        // it is set.
        isHidding = false;
        rows->SetAlpha(1);
        topScroll->GetNode().SetActive(true);
        bottomScroll->GetNode().SetActive(true);
        Utilities::WaitFrameFunction(*this, [this] {
            // Shown first, then OnScrollMoved hides it again if the player's own row is already in
            // view.
            userRowBg->SetActive(true);
            OnScrollMoved();
        });
    });
}

void LeaderBoardScroll::HideCells() {
    // Set so that scroll events arriving in the meantime cannot bring the pinned row back.
    isHidding = true;
    rows->SetAlpha(0);
    topScroll->GetNode().SetActive(false);
    bottomScroll->GetNode().SetActive(false);
    userRowBg->SetActive(false);
}

// Asks for the whole hierarchy, so it is false when the screen around it is hidden, even if the
// row itself is switched on.
bool LeaderBoardScroll::PinnedRowShown() const { return userRowBg->ActiveInHierarchy(); }

void LeaderBoardScroll::OnScrollMoved() {
    if (isHidding) return;
    // In the list's own units: where the player's row sits under the scroll, and the part of the view the pinned row
    // leaves free above it.
    const float top = static_cast<float>(userIndex) * (LeaderBoardCell::kHeight + LeaderBoardCell::kSpacing) -
                      scrollView.Offset().y;
    // With userIndex 10 and an offset of 1000, the row's top is 10 * 152 - 1000 = 520. It ends at
    // 660 and must fit within this height to count as visible.
    const float freeHeight = scrollView.ViewportSize().y - kPinnedBottom - userRowBg->Transform().sizeDelta.y;
    // A row cut off at either edge does not count as in view, nor does a negative userIndex.
    const bool ownRowInView = userIndex >= 0 && top >= 0 && top + LeaderBoardCell::kHeight <= freeHeight;
    // Position 0 is the list's bottom, so a value below it means the list is pulled past its end;
    // the pinned row is hidden then as well.
    ShowPinnedRow(!ownRowInView && scrollView.VerticalNormalizedPosition() >= 0);
}

void LeaderBoardScroll::ShowPinnedRow(bool shown) {
    userRowBg->SetActive(shown);
    // The lower jump button moves with the pinned row: above it while it shows, down low once it
    // has gone.
    bottomScroll->GetNode().SetTransform(JumpPlace(-1, shown ? kBottomButtonOverPinned : kBottomButtonLow));
}

void LeaderBoardScroll::Update(double) {
    const bool dragging = scrollView.Dragging();
    // Acts only on a change, so each drag gives one start and one end however many frames it
    // lasts.
    if (dragging == wasDragging) return;
    wasDragging = dragging;
    dragging ? OnDragBegan() : OnDragEnded();
}

void LeaderBoardScroll::OnDragBegan() {
    for (engine::OpacityGroup* group : {topScroll, bottomScroll}) {
        // A fade still running from the last drag would go on lowering the alpha set on the next
        // line.
        group->GetNode().StopAllRoutines();
        group->SetAlpha(1);
    }
}

void LeaderBoardScroll::OnDragEnded() {
    // Each fade runs on its button's node, which is where OnDragBegan stops it.
    for (engine::OpacityGroup* group : {topScroll, bottomScroll})
        group->GetNode().StartRoutine(Utilities::FadeOut(*group, kJumpFadeSeconds, kJumpShownSeconds, false, 0));
}

void LeaderBoardScroll::Top() {
    // Stops any fling first, so that it does not carry the list away from the position set next; 1
    // is the top.
    scrollView.StopMovement();
    scrollView.SetVerticalNormalizedPosition(1);
}

void LeaderBoardScroll::Bottom() {
    // As in Top, but to position 0, the end of the list.
    scrollView.StopMovement();
    scrollView.SetVerticalNormalizedPosition(0);
}

}  // namespace game
