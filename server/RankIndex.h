#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/OrderedList.h"
#include "server/ScoreRow.h"

namespace server {

// One ranked row as the index holds it: views into the index, valid until its next change.
struct RankedRow {
    std::string_view userId;
    std::int64_t amount = 0;
    std::string_view country;
    std::string_view metadata;
    std::int64_t reachedSeq = 0;
    std::int64_t changeSeq = 0;
};

// The rows of one leaderboard period, ranked best first, for the world and for
// each country. Each row's identity and metadata are kept once, in one block,
// and the world and country lists rank it by a small key, so a row costs about
// as much as its text. Positions and the first N rows come in logarithmic time
// at a million rows. Not thread-safe: the owner locks.
class RankIndex {
    struct Row;

public:
    // Gathers the rows of a bulk build, one per player, as a database hands them over.
    class Builder {
    public:
        Builder();
        ~Builder();
        Builder(Builder&&) noexcept;
        Builder& operator=(Builder&&) noexcept;
        void Add(const ScoreRow& row);
        // Moves the rows another builder gathered (of other players) into this one.
        void Take(Builder&& other);
        std::size_t Size() const { return countryOf.size(); }

    private:
        friend class RankIndex;
        std::vector<Row> rows;
        // Countries numbered as they come, so the build splits the sorted order
        // by a small array instead of reading each row's text again.
        std::vector<std::uint16_t> countryOf;
        std::vector<std::string> countryNames;
        std::map<std::string, std::uint16_t, std::less<>> countryNumbers;

        std::uint16_t CountryNumber(std::string_view country);
    };

    RankIndex() = default;
    ~RankIndex();
    RankIndex(const RankIndex&) = delete;
    RankIndex& operator=(const RankIndex&) = delete;

    // Replaces the contents with the gathered rows, sorting once and filling the
    // lists in order: much faster than applying them one by one.
    void Build(Builder builder);
    void Build(const std::vector<ScoreRow>& rows);
    // Where a player's row stood: its place in the order and its country's list.
    struct Standing {
        std::int64_t amount = 0;
        std::int64_t reachedSeq = 0;
        std::string country;
    };
    // Stores the row, replacing the player's older one; a row whose changeSeq is
    // not newer than the one held is stale and ignored. Returns whether it was
    // applied; `before`, when given, gets where the replaced row stood (nothing for a new player).
    bool Apply(const ScoreRow& row, std::optional<Standing>* before = nullptr);

    std::optional<RankedRow> Find(std::string_view userId) const;
    // What judging the player's next report needs: nothing for a player without a
    // row; nullopt when the index cannot tell (a time past what it keeps).
    std::optional<std::optional<JudgedRow>> JudgedRowOf(std::string_view userId) const;
    // Best first; an empty country means the world list.
    std::vector<RankedRow> Top(const std::string& country, std::size_t limit) const;
    // Position from 0 in the world (empty country) or that country's list; -1 without a row there.
    std::int64_t RankOf(std::string_view userId, const std::string& country) const;
    std::size_t Size(const std::string& country) const;

private:
    // Identity and metadata in one allocation: user id, country, metadata.
    struct Row {
        std::unique_ptr<char[]> text;
        std::uint32_t userIdBytes = 0;
        std::uint32_t metadataBytes = 0;
        // Unix seconds of the last accepted report, to 2106 (kUnknownTime beyond):
        // four bytes in what would be padding.
        std::uint32_t updatedAt = 0;
        std::uint8_t countryBytes = 0;
        std::int64_t amount = 0;
        std::int64_t reachedSeq = 0;
        std::int64_t changeSeq = 0;
        std::int64_t allowance = 0;

        std::string_view UserId() const { return {text.get(), userIdBytes}; }
        std::string_view Country() const { return {text.get() + userIdBytes, countryBytes}; }
        std::string_view Metadata() const { return {text.get() + userIdBytes + countryBytes, metadataBytes}; }
        RankKey Key() const { return {-amount, reachedSeq}; }
    };
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    static constexpr std::uint32_t kUnknownTime = UINT32_MAX;

    static Row MakeRow(const ScoreRow& row);
    RankedRow View(std::uint32_t slot) const;
    // The slot of the player's row, or kNoSlot; open addressing over the row slots.
    std::uint32_t SlotOf(std::string_view userId) const;
    void AddToTable(std::uint32_t slot);
    void Grow();
    const OrderedList* ListOf(std::string_view country) const;

    std::vector<Row> rows;
    std::vector<std::uint32_t> table;  // kNoSlot or a slot, at most half full
    OrderedList world;
    std::map<std::string, OrderedList, std::less<>> byCountry;
};

}  // namespace server
