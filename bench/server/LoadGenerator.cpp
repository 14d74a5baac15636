// brevanta-loadgen: simulated players against running brevanta-server
// instances on loopback. Each connection plays a share of the players and
// posts batches as the game does: a report of all three periods after a solved
// question, a world and a country read when the leaderboard screen opens, and
// the period id checks at start. Bounded in time; stops by itself. `--mode read`
// and `--mode report` send one request a batch instead (the weekly board's top
// 100 with the player's rank; one report), to compare with Redis doing the same.
// Exits 1 when any batch fails or any element answers an "errorId".

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "bench/server/SeedRows.h"
#include "server/Periods.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

enum Kind { Report, Read, Check, Kinds };
const char* kKindNames[] = {"report", "read", "id check"};

struct Samples {
    std::vector<double> milliseconds[Kinds];
    std::size_t elements = 0;
    std::size_t failedBatches = 0;
    std::size_t errorElements = 0;
    std::string firstError;
};

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

// What is wrong with a batch's answer, or empty. The answer is scanned, not
// parsed: a tree of a read's hundred rows would cost the client more than the
// server spends answering, and the run would measure the client. JSON escapes
// every quote inside a string, so a key found here is a key of the answer.
std::string CheckAnswer(const std::string& body, const std::vector<std::string>& ids, Kind kind) {
    // memmem, not string::find: an answer holds a thousand quotes, and find tries each.
    auto find = [&body](const std::string& needle) {
        const void* at = ::memmem(body.data(), body.size(), needle.data(), needle.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - body.data()) : std::string::npos;
    };
    if (body.size() < 2 || body.front() != '[' || body.back() != ']') return "not an array: " + body.substr(0, 200);
    if (std::size_t error = find(R"("errorId":)"); error != std::string::npos) {
        return body.substr(error > 100 ? error - 100 : 0, 300);
    }
    for (const std::string& id : ids) {
        if (find(R"("id":")" + id + '"') == std::string::npos) return "no element for id " + id;
    }
    // A seeded player always has a rank: "no rank" would mean the read never walked the list.
    if (kind == Read) {
        std::size_t rank = find(R"("userResult":)");
        if (rank == std::string::npos || body.compare(rank + 13, 1, "-") == 0) return "no rank for a seeded player";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> ports;
    std::size_t players = 100000;
    std::size_t connections = 32;
    double seconds = 10;
    double rate = 0;
    int reportShare = 50, readShare = 40;
    std::int64_t firstAmount = 3000;
    std::uint64_t sequence = 0;
    std::string mode = "mixed";
    CLI::App app{"brevanta-loadgen: simulated players on loopback"};
    app.add_option("--ports", ports, "ports of the instances on 127.0.0.1 (connections spread over them)")->required();
    app.add_option("--players", players, "players in the period (ids player0 ...)")->check(CLI::Range(1, 20000000));
    app.add_option("--connections", connections, "concurrent connections")->check(CLI::Range(1, 512));
    app.add_option("--seconds", seconds, "length of the run")->check(CLI::Range(1.0, 300.0));
    app.add_option("--rate", rate, "batches per second over all connections; 0: as fast as answered");
    app.add_option("--report-percent", reportShare, "share of report batches")->check(CLI::Range(0, 100));
    app.add_option("--read-percent", readShare, "share of read batches")->check(CLI::Range(0, 100));
    // A round with a sequence of its own picks other players than the rounds before:
    // a replayed sequence would rewrite what is already there.
    app.add_option("--sequence", sequence, "which sequence of players the connections pick");
    app.add_option("--first-amount", firstAmount, "amount of a player's first report in this run (above the seed)");
    app.add_option("--mode", mode, "mixed (as the game plays), read (one top-100 read a batch), report (one report a batch)")
        ->check(CLI::IsMember({"mixed", "read", "report"}));
    CLI11_PARSE(app, argc, argv);

    httplib::Client probe("127.0.0.1", ports.front());
    auto time = probe.Get("/get_time");
    if (!time || time->status != 200) {
        std::fprintf(stderr, "no server on port %d\n", ports.front());
        return 1;
    }
    std::int64_t now = std::stoll(time->body);
    std::string periods[3];
    for (int i = 0; i < 3; ++i) periods[i] = server::Periods::CurrentId(protocol::kLeaderboardTypes[i], now);

    // Each player's reports rise by one per solved question, as in play.
    std::vector<std::atomic<std::int64_t>> amounts(players);
    for (auto& amount : amounts) amount = firstAmount;

    std::mutex mutex;
    Samples total;
    auto start = Clock::now();
    auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            Samples mine;
            httplib::Client client("127.0.0.1", ports[c % ports.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // as libcurl, the game's client, does
            client.set_read_timeout(10);
            std::mt19937_64 random(c * 7919 + 1 + sequence * 1000003);
            double interval = rate > 0 ? static_cast<double>(connections) / rate : 0;
            // Staggered, so that the connections together send an even stream, not bursts.
            auto next = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(interval * static_cast<double>(c) /
                                                                         static_cast<double>(connections)));
            int requestId = 0;
            while (Clock::now() < deadline) {
                if (interval > 0) {
                    std::this_thread::sleep_until(next);
                    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
                }
                std::size_t player = random() % players;
                std::string user = "player" + std::to_string(player);
                std::string country = bench::SeedCountry(player);
                int roll = static_cast<int>(random() % 100);
                Kind kind = roll < reportShare ? Report : roll < reportShare + readShare ? Read : Check;
                if (mode != "mixed") kind = mode == "read" ? Read : Report;
                // One request a batch: the weekly board (index 1), as the Redis run uses one sorted set.
                int firstType = mode == "mixed" ? 0 : 1;
                int endType = mode == "mixed" ? 3 : 2;
                json requests = json::array();
                for (int t = firstType; t < endType && kind != Read; ++t) {
                    std::string type = std::to_string(static_cast<int>(protocol::kLeaderboardTypes[t]));
                    std::string id = std::to_string(requestId++);
                    if (kind == Report) {
                        requests.push_back({{"requestType", "updateLeaderboardQuiz"}, {"type", type}, {"userId", user},
                                            {"amount", std::to_string(amounts[player] + 1)}, {"seconderyAmount", "250"},
                                            {"country", country},
                                            {"metadata", R"({"user_name":"Player","is_vip":"True"})"},
                                            {"leaderboardId", periods[t]}, {"id", id}});
                    } else if (kind == Check) {
                        requests.push_back({{"requestType", "getLeaderboardIdService"}, {"type", type},
                                            {"leaderboardId", periods[t]}, {"id", id}});
                    }
                }
                if (kind == Report) ++amounts[player];
                if (kind == Read) {
                    std::size_t t = mode == "mixed" ? random() % 3 : 1;
                    std::string type = std::to_string(static_cast<int>(protocol::kLeaderboardTypes[t]));
                    requests.push_back({{"requestType", "getLeaderboardQuiz"}, {"type", type}, {"userId", user},
                                        {"id", std::to_string(requestId++)}});
                    if (mode == "mixed") {
                        requests.push_back({{"requestType", "getLocalLeaderboardQuiz"}, {"type", type}, {"userId", user},
                                            {"country", country}, {"id", std::to_string(requestId++)}});
                    }
                }
                json body{{"packageName", "ANDROID_com.brevanta.game"}, {"version", "1.4.0"}, {"playerId", user},
                          {"userType", "regular"}, {"countryCode", country}, {"requests", requests}};
                auto sent = Clock::now();
                auto answer = client.Post("/", body.dump(), "application/json");
                std::chrono::duration<double, std::milli> took = Clock::now() - sent;
                if (!answer || answer->status != 200) {
                    ++mine.failedBatches;
                    std::fprintf(stderr, "batch failed after %.0f ms: %s\n", took.count(),
                                 answer ? ("HTTP " + std::to_string(answer->status) + " " + answer->body).c_str()
                                        : httplib::to_string(answer.error()).c_str());
                    continue;
                }
                std::vector<std::string> ids;
                for (const json& request : requests) ids.push_back(request["id"]);
                if (std::string wrong = CheckAnswer(answer->body, ids, kind); !wrong.empty()) {
                    ++mine.errorElements;
                    if (mine.firstError.empty()) mine.firstError = wrong;
                }
                mine.milliseconds[kind].push_back(took.count());
                mine.elements += requests.size();
            }
            std::lock_guard lock(mutex);
            for (int k = 0; k < Kinds; ++k) {
                total.milliseconds[k].insert(total.milliseconds[k].end(), mine.milliseconds[k].begin(),
                                             mine.milliseconds[k].end());
            }
            total.elements += mine.elements;
            total.failedBatches += mine.failedBatches;
            total.errorElements += mine.errorElements;
            if (total.firstError.empty()) total.firstError = mine.firstError;
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::chrono::duration<double> elapsed = Clock::now() - start;

    std::vector<double> all;
    for (int k = 0; k < Kinds; ++k) all.insert(all.end(), total.milliseconds[k].begin(), total.milliseconds[k].end());
    std::printf("instances %zu, connections %zu, players %zu, %.1f s\n", ports.size(), connections, players,
                elapsed.count());
    std::printf("batches %zu (%.0f/s), elements %zu (%.0f/s), failed batches %zu, error elements %zu\n", all.size(),
                static_cast<double>(all.size()) / elapsed.count(), total.elements,
                static_cast<double>(total.elements) / elapsed.count(), total.failedBatches, total.errorElements);
    if (!total.firstError.empty()) std::printf("first error element: %s\n", total.firstError.c_str());
    std::printf("all batches: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", Percentile(all, 0.5), Percentile(all, 0.99),
                all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()));
    for (int k = 0; k < Kinds; ++k) {
        std::printf("%-10s %8zu batches (%.0f/s): p50 %.2f ms, p99 %.2f ms\n", kKindNames[k],
                    total.milliseconds[k].size(), static_cast<double>(total.milliseconds[k].size()) / elapsed.count(),
                    Percentile(total.milliseconds[k], 0.5), Percentile(total.milliseconds[k], 0.99));
    }
    return total.failedBatches == 0 && total.errorElements == 0 ? 0 : 1;
}
