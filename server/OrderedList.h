#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server {

// Where a row stands in a list: higher amounts first, then the earlier to reach it.
struct RankKey {
    std::int64_t negatedAmount = 0;
    std::int64_t reachedSeq = 0;
    auto operator<=>(const RankKey&) const = default;
};

// A sorted list with order statistics, kept as sorted blocks of a few hundred
// entries rather than one tree node per entry: 24 bytes an entry and a few cache
// lines per lookup. Sizes of the blocks are summed by a Fenwick tree, so a
// position costs two binary searches. Not thread-safe.
class OrderedList {
public:
    // Equal keys are told apart by the slot, so every entry is unique.
    struct Entry {
        RankKey key;
        std::uint32_t slot = 0;  // the row it ranks, for the owner
        auto operator<=>(const Entry&) const = default;
    };

    // Replaces the contents with entries already sorted, in one pass.
    void Assign(const std::vector<Entry>& sorted);
    void Insert(const Entry& entry);
    // False when the entry is not there.
    bool Erase(const Entry& entry);
    // How many entries rank before `entry`.
    std::size_t CountBefore(const Entry& entry) const;
    std::size_t Size() const { return size; }
    bool Empty() const { return size == 0; }

    // Calls `visit(slot)` for the first `count` entries, best first.
    template <typename Visit>
    void ForFirst(std::size_t count, Visit&& visit) const {
        for (const Block& block : blocks) {
            for (const Entry& entry : block) {
                if (count-- == 0) return;
                visit(entry.slot);
            }
        }
    }

private:
    using Block = std::vector<Entry>;
    // The block an entry belongs in: the first whose last entry is not below it, else the last.
    std::size_t BlockOf(const Entry& entry) const;
    void RebuildCounts();
    void AddCount(std::size_t block, std::int64_t delta);

    std::vector<Block> blocks;
    // Each block's last entry, side by side: the search for a block reads these
    // few cache lines instead of one line in every block it passes.
    std::vector<Entry> lasts;
    std::vector<std::int64_t> counts;  // Fenwick tree over the blocks' sizes
    std::size_t size = 0;
};

}  // namespace server
