// brevanta-seed: fills the current periods of a server database with simulated
// players in bulk, straight through the storage layer, so that a load run can
// start at a million players without a million HTTP reports.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "bench/server/SeedRows.h"
#include "server/Periods.h"
#include "server/Storage.h"

int main(int argc, char** argv) {
    std::string db;
    std::size_t players = 100000;
    std::int64_t now = 0;
    std::string typeList = "16,17,18";
    CLI::App app{"brevanta-seed: bulk players for load runs"};
    app.add_option("--db", db, "the server's --db")->required();
    app.add_option("--players", players, "players per period")->check(CLI::Range(1, 20000000));
    app.add_option("--time", now, "Unix time whose periods are seeded (default: now)");
    app.add_option("--types", typeList, "leaderboard types to seed, comma-separated");
    CLI11_PARSE(app, argc, argv);
    // Zero stands for "not given", so the periods of the current moment are seeded.
    if (now == 0) {
        now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    auto storage = server::Storage::Open(db, 1);
    if (!storage) return 1;

    // One generator and one sequence run through all types, so only the first type listed gets the
    // rows that a fresh start produces. With 100000 players, the second type's sequences begin at
    // 100001.
    std::mt19937_64 random(42);
    std::int64_t seq = 1;
    std::vector<int> types;
    // A missing comma is taken as the end of the text, which moves the position past the end and
    // stops the loop. For "16,17" the pieces start at 0 and 3, and position 6 ends it.
    for (std::size_t at = 0; at <= typeList.size();) {
        std::size_t comma = std::min(typeList.find(',', at), typeList.size());
        types.push_back(std::atoi(typeList.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    for (int number : types) {
        // Numbers are checked as their turn comes, so types listed before an unknown one are
        // already stored when the program stops with 2.
        auto type = protocol::LeaderboardTypeFromNumber(number);
        if (!type) {
            std::fprintf(stderr, "unknown type %d\n", number);
            return 2;
        }
        std::string period = server::Periods::CurrentId(*type, now);
        auto start = std::chrono::steady_clock::now();
        // Rows are built and inserted in chunks to keep memory bounded at millions of players:
        // 120000 players go in as 50000, 50000 and 20000.
        constexpr std::size_t kChunk = 50000;
        for (std::size_t first = 0; first < players; first += kChunk) {
            std::vector<server::ScoreRow> rows;
            for (std::size_t i = first; i < std::min(players, first + kChunk); ++i) {
                rows.push_back(bench::SeedRow(i, seq++, now, random));
            }
            if (!storage->InsertRows(*type, period, rows)) return 1;
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("seeded %zu players into type %d period %s in %.1f s\n", players, number, period.c_str(), took.count());
    }
    return 0;
}
