#pragma once

#include <memory>

namespace engine {

class Node;

// A reference to a node that knows when the node is gone: Get() is null once the node has been
// freed. For what holds on to nodes it does not own (a scroll view's content, a list's rows).
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node);  // NOLINT: a reference is made from a node as a pointer would be

    Node* Get() const { return slot ? *slot : nullptr; }
    Node* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.Get() == b.Get(); }

private:
    std::shared_ptr<Node* const> slot;
};

}  // namespace engine
