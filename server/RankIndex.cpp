#include "server/RankIndex.h"

namespace server {

bool RankIndex::Apply(const ScoreRow& row) {
    auto found = rows.find(row.userId);
    if (found != rows.end()) {
        ScoreRow& held = found->second;
        if (row.changeSeq <= held.changeSeq) return false;
        world.erase(KeyOf(held));
        auto list = byCountry.find(held.country);
        if (list != byCountry.end()) {
            list->second.erase(KeyOf(held));
            if (list->second.empty()) byCountry.erase(list);
        }
        held = row;
    } else {
        found = rows.emplace(row.userId, row).first;
    }
    const ScoreRow* stored = &found->second;
    world.insert({KeyOf(*stored), stored});
    byCountry[stored->country].insert({KeyOf(*stored), stored});
    return true;
}

const ScoreRow* RankIndex::Find(const std::string& userId) const {
    auto found = rows.find(userId);
    return found == rows.end() ? nullptr : &found->second;
}

const RankIndex::Tree* RankIndex::ListOf(const std::string& country) const {
    if (country.empty()) return &world;
    auto list = byCountry.find(country);
    return list == byCountry.end() ? nullptr : &list->second;
}

std::vector<const ScoreRow*> RankIndex::Top(const std::string& country, std::size_t limit) const {
    std::vector<const ScoreRow*> top;
    const Tree* list = ListOf(country);
    if (list == nullptr) return top;
    top.reserve(std::min(limit, list->size()));
    for (auto it = list->begin(); it != list->end() && top.size() < limit; ++it) top.push_back(it->second);
    return top;
}

std::int64_t RankIndex::RankOf(const std::string& userId, const std::string& country) const {
    const ScoreRow* row = Find(userId);
    if (row == nullptr || (!country.empty() && row->country != country)) return -1;
    const Tree* list = ListOf(country);
    if (list == nullptr) return -1;
    return static_cast<std::int64_t>(list->order_of_key(KeyOf(*row)));
}

std::size_t RankIndex::Size(const std::string& country) const {
    const Tree* list = ListOf(country);
    return list == nullptr ? 0 : list->size();
}

}  // namespace server
