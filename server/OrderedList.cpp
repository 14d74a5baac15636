/*
 * Keeps entries in sorted blocks, with two side arrays that must match them: `lasts` picks the
 * block for an entry, and `counts` sums the sizes of the blocks before it. Insert and Erase change
 * one block and adjust its count; when a block is added or removed the later indexes shift, so the
 * whole tree is rebuilt.
 */
#include "server/OrderedList.h"

#include <algorithm>

namespace server {
namespace {

// Filled to 3/4 by a bulk build, split when full: inserts rarely move a block.
constexpr std::size_t kBlockCapacity = 512;
constexpr std::size_t kBulkFill = kBlockCapacity * 3 / 4;

}  // namespace

// `sorted` must be in ascending order of Entry, which is not checked here. 1000 entries become
// blocks of 384, 384 and 232.
void OrderedList::Assign(const std::vector<Entry>& sorted) {
    blocks.clear();
    lasts.clear();
    blocks.reserve(sorted.size() / kBulkFill + 1);
    lasts.reserve(sorted.size() / kBulkFill + 1);
    for (std::size_t start = 0; start < sorted.size(); start += kBulkFill) {
        Block& block = blocks.emplace_back();
        block.reserve(kBlockCapacity);
        auto end = sorted.begin() + static_cast<std::ptrdiff_t>(std::min(sorted.size(), start + kBulkFill));
        block.assign(sorted.begin() + static_cast<std::ptrdiff_t>(start), end);
        lasts.push_back(block.back());
    }
    size = sorted.size();
    RebuildCounts();
}

// Needs at least one block, or the index of the last would wrap around; callers test for that
// first.
std::size_t OrderedList::BlockOf(const Entry& entry) const {
    auto found = std::lower_bound(lasts.begin(), lasts.end(), entry);
    if (found == lasts.end()) return blocks.size() - 1;
    return static_cast<std::size_t>(found - lasts.begin());
}

void OrderedList::Insert(const Entry& entry) {
    // No block is ever empty: the searches read each block's last entry.
    if (blocks.empty()) {
        blocks.emplace_back().reserve(kBlockCapacity);
        blocks.back().push_back(entry);
        lasts.assign(1, entry);
        size = 1;
        RebuildCounts();
        return;
    }
    std::size_t index = BlockOf(entry);
    Block& block = blocks[index];
    // The entry must not be in the list yet: a second copy would be stored and counted.
    block.insert(std::lower_bound(block.begin(), block.end(), entry), entry);
    lasts[index] = block.back();
    ++size;
    if (block.size() < kBlockCapacity) {
        AddCount(index, 1);
        return;
    }
    // At 512 entries the block is split into two of 256. The upper half is copied out before the
    // resize drops it, and `block` must not be used after the insertion into `blocks`, which
    // invalidates the reference.
    Block upper;
    upper.reserve(kBlockCapacity);
    upper.assign(block.begin() + static_cast<std::ptrdiff_t>(kBlockCapacity / 2), block.end());
    block.resize(kBlockCapacity / 2);
    lasts[index] = block.back();
    lasts.insert(lasts.begin() + static_cast<std::ptrdiff_t>(index + 1), upper.back());
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(index + 1), std::move(upper));
    RebuildCounts();
}

bool OrderedList::Erase(const Entry& entry) {
    if (blocks.empty()) return false;
    std::size_t index = BlockOf(entry);
    Block& block = blocks[index];
    auto found = std::lower_bound(block.begin(), block.end(), entry);
    // The search gives the first entry not below the one sought, which may be a different one.
    if (found == block.end() || *found != entry) return false;
    block.erase(found);
    --size;
    if (!block.empty()) {
        lasts[index] = block.back();
        AddCount(index, -1);
        return true;
    }
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(index));
    lasts.erase(lasts.begin() + static_cast<std::ptrdiff_t>(index));
    RebuildCounts();
    return true;
}

// The entry need not be in the list. The loop clears the lowest set bit of i each time: for block
// 6 it adds counts[5] (blocks 4 and 5), then counts[3] (blocks 0 to 3).
std::size_t OrderedList::CountBefore(const Entry& entry) const {
    if (blocks.empty()) return 0;
    std::size_t index = BlockOf(entry);
    std::int64_t before = 0;
    for (std::size_t i = index; i > 0; i -= i & (~i + 1)) before += counts[i - 1];
    const Block& block = blocks[index];
    return static_cast<std::size_t>(before) +
           static_cast<std::size_t>(std::lower_bound(block.begin(), block.end(), entry) - block.begin());
}

// Each node is complete when reached and is passed on to its parent once, so one pass is enough:
// sizes 3, 1, 4, 2 give 3, 4, 4, 10.
void OrderedList::RebuildCounts() {
    counts.assign(blocks.size(), 0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        counts[i] += static_cast<std::int64_t>(blocks[i].size());
        std::size_t parent = i + ((i + 1) & (~(i + 1) + 1));
        if (parent < counts.size()) counts[parent] += counts[i];
    }
}

// Visits the nodes that cover the block: with eight blocks, a change in block 2 touches counts[2],
// counts[3] and counts[7].
void OrderedList::AddCount(std::size_t block, std::int64_t delta) {
    for (std::size_t i = block + 1; i <= counts.size(); i += i & (~i + 1)) counts[i - 1] += delta;
}

}  // namespace server
