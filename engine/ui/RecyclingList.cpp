/*
 * Keeps a window of row nodes around the scrolled position and gives them new indexes as the view
 * travels. Scroll signals, viewport changes, reloads and enabling lead to Refresh, which sizes the
 * content, parks rows that left the window in `spare`, then fills the gaps through TakeCell and
 * the data source. A row node is in either `shown` or `spare`, and both hold references to nodes
 * that the content owns.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

namespace engine {

RecyclingList::RecyclingList(ScrollView& scrollView, float height, float gap)
    : scroll(scrollView), rowHeight(height), spacing(gap) {}

void RecyclingList::SetDataSource(ListDataSource* dataSource) {
    source = dataSource;
    Reload();
}

void RecyclingList::OnEnable() {
    scrolled = scroll.onValueChanged.Connect([this](Vec2) { Refresh(false); });
    Refresh(true);
}

void RecyclingList::OnDisable() { scrolled = ScopedConnection(); }

void RecyclingList::Reload() { Refresh(true); }

void RecyclingList::Update(double) {
    // The stored height starts at -1 and is set only once Refresh gets past its early return, so
    // first attempts without content or source are repeated.
    if (scroll.ViewportSize().y != refreshedViewport) Refresh(false);
}

void RecyclingList::ScrollToIndex(int index) {
    scroll.StopMovement();
    // SetOffset does not clamp, so this may pass the end: with 20 rows of 100 and gaps of 10 in a
    // view 500 high, index 19 asks for 2090 and the next call brings it back to 1690.
    scroll.SetOffset({scroll.Offset().x, static_cast<float>(std::max(0, index)) * (rowHeight + spacing)});
    // Keep inside the content when the index is near the end.
    scroll.SetNormalizedPosition({scroll.NormalizedPosition().x, scroll.NormalizedPosition().y});
    Refresh(false);
}

int RecyclingList::IndexOf(const Node& cell) const {
    for (const auto& [index, node] : shown)
        if (node.Get() == &cell) return index;
    return -1;
}

std::map<int, Node*> RecyclingList::ShownRows() const {
    std::map<int, Node*> rows;
    for (const auto& [index, node] : shown)
        if (node) rows[index] = node.Get();
    return rows;
}

void RecyclingList::ForgetRowsOfOtherContent(Node* content) {
    if (rowsContent.Get() == content && content != nullptr && !content->IsDestroyed()) return;
    // Only the references go; the nodes stay with their old content.
    shown.clear();
    spare.clear();
    rowsContent = content;
    cellsCreated = 0;
}

Node& RecyclingList::TakeCell(Node& content) {
    while (!spare.empty()) {
        Node* cell = spare.back().Get();
        spare.pop_back();
        if (cell == nullptr || cell->IsDestroyed()) continue;  // destroyed by someone else
        cell->SetActive(true);
        return *cell;
    }
    Node& cell = content.CreateChild("Row " + std::to_string(cellsCreated++));
    // CreateCell runs once per node, so BindCell must overwrite whatever a reused row still shows
    // from its former index.
    source->CreateCell(cell);
    return cell;
}

void RecyclingList::Refresh(bool rebindAll) {
    Node* content = scroll.Content();
    ForgetRowsOfOtherContent(content);
    if (content == nullptr || content->IsDestroyed() || source == nullptr || !IsLive()) return;
    const int count = std::max(0, source->ItemCount());
    const float pitch = rowHeight + spacing;
    const float contentHeight = count > 0 ? static_cast<float>(count) * pitch - spacing : 0;
    RectTransform t = content->Transform();
    if (t.sizeDelta.y != contentHeight || t.anchorMin.y != 0 || t.anchorMax.y != 0) {
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 0};
        t.pivot = {0, 0};
        t.sizeDelta = {0, contentHeight};
        content->SetTransform(t);
    }
    const float offset = scroll.Offset().y;
    const float view = scroll.ViewportSize().y;
    refreshedViewport = view;
    // With a pitch of 110, an offset of 250 and a view of 500, rows 2 to 6 are in sight and 1 to 7
    // are kept. An empty list gives first 0 and last -1, which retires every row.
    const int first = std::clamp(static_cast<int>(std::floor(offset / pitch)) - 1, 0, std::max(0, count - 1));
    const int last = std::min(count - 1, static_cast<int>(std::ceil((offset + view) / pitch)));

    // Retire before filling, so that the rows just parked can serve the new indexes.
    for (auto it = shown.begin(); it != shown.end();) {
        if (!it->second || it->second->IsDestroyed()) {
            it = shown.erase(it);  // a row destroyed by someone else is built again
        } else if (it->first < first || it->first > last || rebindAll) {
            it->second->SetActive(false);
            spare.push_back(it->second);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    for (int index = first; index <= last; ++index) {
        if (shown.contains(index)) continue;
        Node& cell = TakeCell(*content);
        cell.SetTransform(RectTransform{.anchorMin = {0, 0},
                                        .anchorMax = {1, 0},
                                        .pivot = {0, 0},
                                        .anchoredPosition = {0, static_cast<float>(index) * pitch},
                                        .sizeDelta = {0, rowHeight}});
        source->BindCell(cell, index);
        shown[index] = &cell;
    }
}

}  // namespace engine
