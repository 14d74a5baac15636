// The in-memory ranking at the sizes a period reaches: reading the first 100
// rows with a player's position, and replacing one player's row.

#include <benchmark/benchmark.h>

#include <random>

#include "server/RankIndex.h"

namespace {

// Builds the ranking for a given size on the first call and hands the same one back afterwards, so
// the slow fill is paid once per size. The benchmarks share it: rows replaced by ReplaceRow stay
// replaced for whatever runs later on the board of that size.
server::RankIndex& Board(std::size_t players) {
    static std::map<std::size_t, std::unique_ptr<server::RankIndex>> boards;
    auto& board = boards[players];
    if (!board) {
        board = std::make_unique<server::RankIndex>();
        std::mt19937_64 random(1);
        const char* countries[] = {"FR", "GB", "BR", "DE", "ES", "IT", "AR", "PT", "IL", "JP", "ID", "RU", "PL", "US"};
        for (std::size_t i = 0; i < players; ++i) {
            server::ScoreRow row;
            row.userId = "player" + std::to_string(i);
            row.amount = static_cast<std::int64_t>(random() % 3000);
            row.country = countries[i % std::size(countries)];
            // Sequences run from 1 to players; ReplaceRow continues above that range.
            row.reachedSeq = row.changeSeq = static_cast<std::int64_t>(i + 1);
            board->Apply(row);
        }
    }
    return *board;
}

void ReadTopAndRank(benchmark::State& state) {
    std::size_t players = static_cast<std::size_t>(state.range(0));
    server::RankIndex& board = Board(players);
    std::mt19937_64 random(2);
    for (auto _ : state) {
        std::string user = "player" + std::to_string(random() % players);
        // The second benchmark argument picks the list: 0 reads the world, 1 the FR list, which
        // holds every 14th player, 71,429 of a million.
        auto top = board.Top(state.range(1) ? "FR" : "", 100);
        benchmark::DoNotOptimize(top);
        benchmark::DoNotOptimize(board.RankOf(user, state.range(1) ? "FR" : ""));
    }
}
BENCHMARK(ReadTopAndRank)->Args({100000, 0})->Args({1000000, 0})->Args({1000000, 1});

void ReplaceRow(benchmark::State& state) {
    std::size_t players = static_cast<std::size_t>(state.range(0));
    server::RankIndex& board = Board(players);
    std::mt19937_64 random(3);
    std::int64_t seq = static_cast<std::int64_t>(players) + 1;
    for (auto _ : state) {
        std::size_t i = random() % players;
        auto held = board.Find("player" + std::to_string(i));
        server::ScoreRow row;
        row.userId = held->userId;
        row.country = held->country;
        row.metadata = held->metadata;
        // One more than the held amount, so each Apply carries a changed row and not a repeat of
        // the stored one.
        row.amount = held->amount + 1;
        row.reachedSeq = row.changeSeq = ++seq;
        board.Apply(row);
    }
}
BENCHMARK(ReplaceRow)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
