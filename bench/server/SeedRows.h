#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "server/ScoreRow.h"

namespace bench {

inline constexpr const char* kSeedCountries[] = {"FR", "GB", "BR", "DE", "ES", "IT", "AR", "PT", "IL", "JP", "ID", "RU", "PL", "US"};

// The country of seeded player i: the load generator reads the same one.
inline const char* SeedCountry(std::size_t player) { return kSeedCountries[player % std::size(kSeedCountries)]; }

// Seeded player i as brevanta-seed writes it and the Redis side-by-side run loads it.
inline server::ScoreRow SeedRow(std::size_t player, std::int64_t seq, std::int64_t now, std::mt19937_64& random) {
    server::ScoreRow row;
    row.userId = "player" + std::to_string(player);
    // Skewed like real play: many players with few stars, few with many, lots of ties.
    row.amount = static_cast<std::int64_t>(std::pow(static_cast<double>(random() % 100000) / 100000.0, 3) * 3000);
    row.secondaryAmount = static_cast<std::int64_t>(random() % 5000);
    row.country = SeedCountry(player);
    row.metadata = R"({"user_name":"Player )" + std::to_string(player) +
                   R"(","is_vip":"True","open":"1766000000","version":"1.4.0","ad":"0","db":"data_worldwide","lang":"en","inter":"3","reward":"1","coins":"120","invites":"0"})";
    row.reachedSeq = row.changeSeq = seq;
    row.updatedAt = now - 3600;
    return row;
}

}  // namespace bench
