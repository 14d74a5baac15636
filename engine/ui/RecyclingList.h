#pragma once

#include <map>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace engine {

class Node;
class ScrollView;

// What a recycling list shows: how many rows, how a row's nodes are built once, and how a row
// is filled for an index each time it comes into view.
class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual int ItemCount() const = 0;
    virtual void CreateCell(Node& cell) = 0;
    virtual void BindCell(Node& cell, int index) = 0;
};

// A vertical list of fixed-height rows over a scroll view that builds only the rows in view
// (plus one on each side) and reuses them as they scroll out, so a list of thousands costs what a
// screenful does. Sits on the scroll view's node.
class RecyclingList : public Component {
public:
    RecyclingList(ScrollView& scrollView, float rowHeight, float spacing = 0);

    void SetDataSource(ListDataSource* source);
    // Rebinds every row in view; call after the data changed.
    void Reload();
    void ScrollToIndex(int index);

    float RowHeight() const { return rowHeight; }
    int CellsCreated() const { return cellsCreated; }
    // The index a shown row stands for, or -1.
    int IndexOf(const Node& cell) const;
    // Shown rows: index → node.
    std::map<int, Node*> ShownRows() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // A viewport that changed size (a resized window) needs other rows.
    void Update(double deltaTime) override;

private:
    void Refresh(bool rebindAll);
    Node& TakeCell(Node& content);
    // Rows live under the content: when it changed or went away, they are gone with it.
    void ForgetRowsOfOtherContent(Node* content);

    ScrollView& scroll;
    float rowHeight;
    float spacing;
    ListDataSource* source = nullptr;
    NodeRef rowsContent;       // the content node the rows below were built under (it owns them)
    std::vector<NodeRef> spare;
    std::map<int, NodeRef> shown;
    int cellsCreated = 0;
    float refreshedViewport = -1;
    ScopedConnection scrolled;
};

}  // namespace engine
