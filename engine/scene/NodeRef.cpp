/*
 * Shares the node's own slot, so a null node simply gives an empty reference.
 */
#include "engine/scene/NodeRef.h"

#include "engine/scene/Node.h"

namespace engine {

NodeRef::NodeRef(Node* node) : slot(node != nullptr ? node->RefSlot() : nullptr) {}

}  // namespace engine
