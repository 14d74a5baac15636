#pragma once

#include <cstddef>
#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/ScoreRow.h"

namespace server {

// The rows of one leaderboard period, ranked best first, for the world and for
// each country. An order-statistic tree answers "position of this player" and
// "the first N rows" in logarithmic time, so a read stays fast at a million
// rows. Not thread-safe: the owner locks.
class RankIndex {
public:
    RankIndex() = default;
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    // Stores the row, replacing the player's older one; a row whose changeSeq is
    // not newer than the one held is stale and ignored. Returns whether it was applied.
    bool Apply(const ScoreRow& row);

    const ScoreRow* Find(const std::string& userId) const;
    // Best first; an empty country means the world list.
    std::vector<const ScoreRow*> Top(const std::string& country, std::size_t limit) const;
    // Position from 0 in the world (empty country) or that country's list; -1 without a row there.
    std::int64_t RankOf(const std::string& userId, const std::string& country) const;
    std::size_t Size(const std::string& country) const;

private:
    // Best first: higher amount, then the earlier to reach it.
    using Key = std::pair<std::int64_t, std::int64_t>;  // (-amount, reachedSeq)
    using Tree = __gnu_pbds::tree<Key, const ScoreRow*, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    static Key KeyOf(const ScoreRow& row) { return {-row.amount, row.reachedSeq}; }
    const Tree* ListOf(const std::string& country) const;

    // Node-based map: row addresses stay put while the trees point at them.
    std::unordered_map<std::string, ScoreRow> rows;
    Tree world;
    std::unordered_map<std::string, Tree> byCountry;
};

}  // namespace server
