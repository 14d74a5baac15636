/*
 * Keeps one leaderboard's rows in memory and answers positions and top lists from them. A row
 * lives in a numbered slot; a hash table leads from the user id to the slot, and the world list
 * and one list per country order the slots by key. Rows are added or replaced but not removed one
 * by one, so a player's slot stays the same until the next Build. Build sorts gathered rows once
 * and fills everything, while Apply changes one row and has to keep the table and both lists in
 * step with it.
 */
#include "server/RankIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace server {
namespace {

// A row costs this much besides its text: the memory a million players take rests on it.
constexpr std::size_t kRowBytes = 56;

std::size_t HashOf(std::string_view userId) { return std::hash<std::string_view>{}(userId); }

}  // namespace

RankIndex::Row RankIndex::MakeRow(const ScoreRow& row) {
    // On a 64-bit platform this is 8 bytes of pointer, 12 for two lengths and the time, 1 for the
    // country length with 3 of padding, and 32 for four 64-bit numbers: 56.
    static_assert(sizeof(Row) == kRowBytes);
    Row stored;
    stored.userIdBytes = static_cast<std::uint32_t>(row.userId.size());
    stored.countryBytes = static_cast<std::uint8_t>(std::min<std::size_t>(row.country.size(), UINT8_MAX));
    stored.metadataBytes = static_cast<std::uint32_t>(row.metadata.size());
    stored.text = std::make_unique_for_overwrite<char[]>(stored.userIdBytes + stored.countryBytes + stored.metadataBytes);
    char* out = stored.text.get();
    std::memcpy(out, row.userId.data(), stored.userIdBytes);
    std::memcpy(out + stored.userIdBytes, row.country.data(), stored.countryBytes);
    std::memcpy(out + stored.userIdBytes + stored.countryBytes, row.metadata.data(), stored.metadataBytes);
    stored.amount = row.amount;
    stored.reachedSeq = row.reachedSeq;
    stored.changeSeq = row.changeSeq;
    stored.allowance = row.allowance;
    // A negative time, or one from 4,294,967,295 on, is stored as kUnknownTime, and JudgedRowOf
    // then says it cannot tell.
    stored.updatedAt = row.updatedAt >= 0 && row.updatedAt < kUnknownTime ? static_cast<std::uint32_t>(row.updatedAt)
                                                                          : kUnknownTime;
    return stored;
}

RankedRow RankIndex::View(std::uint32_t slot) const {
    const Row& row = rows[slot];
    return {row.UserId(), row.amount, row.Country(), row.Metadata(), row.reachedSeq, row.changeSeq};
}

std::uint32_t RankIndex::SlotOf(std::string_view userId) const {
    if (table.empty()) return kNoSlot;
    std::size_t mask = table.size() - 1;
    // Probes cell after cell, wrapping at the end. The mask needs a table size that is a power of
    // two, and the loop ends because the table keeps empty cells.
    for (std::size_t i = HashOf(userId) & mask;; i = (i + 1) & mask) {
        std::uint32_t slot = table[i];
        if (slot == kNoSlot) return kNoSlot;
        if (rows[slot].UserId() == userId) return slot;
    }
}

void RankIndex::AddToTable(std::uint32_t slot) {
    std::size_t mask = table.size() - 1;
    std::size_t i = HashOf(rows[slot].UserId()) & mask;
    while (table[i] != kNoSlot) i = (i + 1) & mask;
    table[i] = slot;
}

void RankIndex::Grow() {
    // The smallest power of two, from 16 up, with room for twice the rows plus two: 7 rows want 16
    // cells, 8 rows want 18 and so get 32.
    std::size_t wanted = 16;
    while (wanted < rows.size() * 2 + 2) wanted *= 2;
    if (wanted <= table.size()) return;
    table.assign(wanted, kNoSlot);
    for (std::uint32_t slot = 0; slot < rows.size(); ++slot) AddToTable(slot);
}

// Defined here because Row is only declared where the header defines Builder, and destroying or
// moving a vector of rows needs the full type.
RankIndex::Builder::Builder() = default;
RankIndex::Builder::~Builder() = default;
RankIndex::Builder::Builder(Builder&&) noexcept = default;
RankIndex::Builder& RankIndex::Builder::operator=(Builder&&) noexcept = default;
RankIndex::~RankIndex() = default;

std::uint16_t RankIndex::Builder::CountryNumber(std::string_view country) {
    auto number = countryNumbers.find(country);
    if (number == countryNumbers.end()) {
        // Countries are two letters; a table past 65,536 of them keeps the rest with the last.
        auto next = static_cast<std::uint16_t>(std::min<std::size_t>(countryNames.size(), UINT16_MAX));
        if (next == countryNames.size()) countryNames.emplace_back(country);
        number = countryNumbers.emplace(std::string(country), next).first;
    }
    return number->second;
}

void RankIndex::Builder::Add(const ScoreRow& row) {
    if (rows.size() >= kNoSlot - 1) return;  // four billion players: the rest wait for their next report
    rows.push_back(MakeRow(row));
    countryOf.push_back(CountryNumber(row.country));
}

void RankIndex::Builder::Take(Builder&& other) {
    // The other builder numbered its countries in its own order.
    std::vector<std::uint16_t> renumbered;
    // If this builder has DE as 0 and FR as 1, and the other has FR as 0 and US as 1, renumbered
    // becomes 1, 2.
    for (const std::string& name : other.countryNames) renumbered.push_back(CountryNumber(name));
    // The inner min keeps the subtraction from wrapping below zero; rows past the slot limit are
    // dropped, as in Add.
    std::size_t room = std::min<std::size_t>(other.rows.size(), kNoSlot - 1 - std::min<std::size_t>(rows.size(), kNoSlot - 1));
    rows.reserve(rows.size() + room);
    countryOf.reserve(countryOf.size() + room);
    for (std::size_t i = 0; i < room; ++i) {
        rows.push_back(std::move(other.rows[i]));
        countryOf.push_back(renumbered[other.countryOf[i]]);
    }
    other = Builder();
}

void RankIndex::Build(const std::vector<ScoreRow>& source) {
    Builder builder;
    for (const ScoreRow& row : source) builder.Add(row);
    Build(std::move(builder));
}

void RankIndex::Build(Builder builder) {
    rows = std::move(builder.rows);
    std::vector<OrderedList::Entry> order(rows.size());
    for (std::uint32_t slot = 0; slot < rows.size(); ++slot) order[slot] = {rows[slot].Key(), slot};
    // Cleared first because Grow returns early when the table is already large enough, which would
    // leave the old slots in it.
    table.clear();
    Grow();
    std::sort(order.begin(), order.end());
    world.Assign(order);
    // The same order split by country keeps each list sorted.
    std::vector<std::vector<OrderedList::Entry>> split(builder.countryNames.size());
    for (const OrderedList::Entry& entry : order) split[builder.countryOf[entry.slot]].push_back(entry);
    byCountry.clear();
    for (std::size_t i = 0; i < split.size(); ++i) byCountry[builder.countryNames[i]].Assign(split[i]);
}

bool RankIndex::Apply(const ScoreRow& row, std::optional<Standing>* before) {
    std::uint32_t slot = SlotOf(row.userId);
    if (slot != kNoSlot) {
        Row& held = rows[slot];
        if (row.changeSeq <= held.changeSeq) return false;
        // Copied into a string, since replacing the row below frees the text that Country() points
        // into.
        if (before) *before = Standing{held.amount, held.reachedSeq, std::string(held.Country())};
        // The old entries have to go before the row is replaced: they are found by the old key,
        // which Key() no longer gives afterwards.
        world.Erase({held.Key(), slot});
        auto list = byCountry.find(held.Country());
        if (list != byCountry.end()) {
            list->second.Erase({held.Key(), slot});
            if (list->second.Empty()) byCountry.erase(list);
        }
        held = MakeRow(row);
    } else {
        if (rows.size() >= kNoSlot - 1) return false;  // four billion players: refuse, never wrap
        slot = static_cast<std::uint32_t>(rows.size());
        rows.push_back(MakeRow(row));
        // Grow enters the new row along with the others, so it must not be added twice. With 16
        // cells the 8th row is just added; the 9th makes 16 < 18 and grows the table to 32.
        if (table.size() < rows.size() * 2) {
            Grow();
        } else {
            AddToTable(slot);
        }
    }
    const Row& stored = rows[slot];
    world.Insert({stored.Key(), slot});
    auto list = byCountry.find(stored.Country());
    if (list == byCountry.end()) list = byCountry.emplace(std::string(stored.Country()), OrderedList()).first;
    list->second.Insert({stored.Key(), slot});
    return true;
}

std::optional<RankedRow> RankIndex::Find(std::string_view userId) const {
    std::uint32_t slot = SlotOf(userId);
    if (slot == kNoSlot) return std::nullopt;
    return View(slot);
}

std::optional<std::optional<JudgedRow>> RankIndex::JudgedRowOf(std::string_view userId) const {
    std::uint32_t slot = SlotOf(userId);
    // An empty inner optional, meaning no row. A plain std::nullopt here would give the other
    // answer, that the index cannot tell.
    if (slot == kNoSlot) return std::optional<JudgedRow>();
    const Row& row = rows[slot];
    if (row.updatedAt == kUnknownTime) return std::nullopt;
    return std::optional<JudgedRow>(JudgedRow{row.amount, row.reachedSeq, row.updatedAt, row.allowance, row.changeSeq});
}

const OrderedList* RankIndex::ListOf(std::string_view country) const {
    // Rows without a country do get a list under the empty name, but asking for that name gives
    // the world.
    if (country.empty()) return &world;
    auto list = byCountry.find(country);
    return list == byCountry.end() ? nullptr : &list->second;
}

std::vector<RankedRow> RankIndex::Top(const std::string& country, std::size_t limit) const {
    std::vector<RankedRow> top;
    const OrderedList* list = ListOf(country);
    if (list == nullptr) return top;
    top.reserve(std::min(limit, list->Size()));
    list->ForFirst(limit, [&](std::uint32_t slot) { top.push_back(View(slot)); });
    return top;
}

std::int64_t RankIndex::RankOf(std::string_view userId, const std::string& country) const {
    std::uint32_t slot = SlotOf(userId);
    if (slot == kNoSlot) return -1;
    const Row& row = rows[slot];
    // The row is not in another country's list, so counting there would give a place the player
    // does not hold.
    if (!country.empty() && row.Country() != country) return -1;
    const OrderedList* list = ListOf(country);
    if (list == nullptr) return -1;
    return static_cast<std::int64_t>(list->CountBefore({row.Key(), slot}));
}

std::size_t RankIndex::Size(const std::string& country) const {
    const OrderedList* list = ListOf(country);
    return list == nullptr ? 0 : list->Size();
}

}  // namespace server
