// brevanta-redis-bench: Redis doing the leaderboard work brevanta-server does,
// for the side-by-side run (run-versus-redis.sh). The same seeded rows go into
// a sorted set and a hash of metadata; then connections run one kind of work:
//   read-meta  top 100 with scores and the player's rank (pipelined), then the
//              metadata of those 100 (HMGET): the server's read, two round trips
//   read-pair  top 100 with scores and the player's rank, pipelined: one round trip
//   report     ZADD + HSET, pipelined: one round trip
// `--memory` instead builds the server's ranking of the same rows in this process
// and prints bytes per row next to Redis's. Exits 1 when any command fails.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <hiredis/hiredis.h>
#include <jemalloc/jemalloc.h>
#include <mutex>
#include <thread>

#include "bench/server/SeedRows.h"
#include "server/RankIndex.h"

namespace {

using Clock = std::chrono::steady_clock;
// Both keys are indexed by the same user id: the sorted set holds the amount as score, the hash
// holds the metadata text. A read therefore takes ids from the first and looks them up in the
// second.
constexpr const char* kSet = "bench:w";
constexpr const char* kMeta = "bench:meta";

// Ends the whole process when there is no connection, even from a worker thread, so callers use
// the result without a check. The caller owns the context and frees it with redisFree.
redisContext* Open(int port) {
    redisContext* redis = redisConnect("127.0.0.1", port);
    if (redis == nullptr || redis->err) {
        std::fprintf(stderr, "no Redis on port %d\n", port);
        std::exit(1);
    }
    return redis;
}

// Reads the replies of `count` appended commands; false on any error reply.
bool Replies(redisContext* redis, int count) {
    // An error reply only clears the flag and the loop reads on, because a reply left unread would
    // be taken for the answer to the next command. A broken connection returns at once, as no
    // further replies can come.
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        void* reply = nullptr;
        if (redisGetReply(redis, &reply) != REDIS_OK || reply == nullptr) return false;
        auto* typed = static_cast<redisReply*>(reply);
        if (typed->type == REDIS_REPLY_ERROR) ok = false;
        freeReplyObject(reply);
    }
    return ok;
}

// SeedRow draws from the generator for each row, so the fixed seed and the rising order give
// identical rows on every call. That lets the seed and memory modes measure the same data.
std::vector<server::ScoreRow> Rows(std::size_t players) {
    std::mt19937_64 random(42);  // as brevanta-seed --types 17
    std::vector<server::ScoreRow> rows;
    rows.reserve(players);
    for (std::size_t i = 0; i < players; ++i) rows.push_back(bench::SeedRow(i, static_cast<std::int64_t>(i + 1), 0, random));
    return rows;
}

// What the server's allocator has handed out and not taken back, the way Redis
// counts its used_memory with the same allocator.
std::size_t AllocatedBytes() {
    // jemalloc serves its statistics from a snapshot; writing the epoch refreshes it. Without
    // this, the readings before and after a build could both show the same old number.
    std::uint64_t epoch = 1;
    std::size_t size = sizeof(epoch);
    mallctl("epoch", &epoch, &size, &epoch, size);
    std::size_t allocated = 0;
    size = sizeof(allocated);
    if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0) return 0;
    return allocated;
}

long long UsedMemory(redisContext* redis) {
    auto* reply = static_cast<redisReply*>(redisCommand(redis, "MEMORY STATS"));
    long long used = -1;
    if (reply && reply->type == REDIS_REPLY_ARRAY) {
        // The reply is a flat list of name, value, name, value, so the loop steps by two and looks
        // at the name. The result stays -1 when the name isn't found.
        for (std::size_t i = 0; i + 1 < reply->elements; i += 2) {
            if (std::string_view(reply->element[i]->str, reply->element[i]->len) == "total.allocated") used = reply->element[i + 1]->integer;
        }
    }
    freeReplyObject(reply);
    return used;
}

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::size_t players = 1000000;
    std::size_t connections = 16;
    double seconds = 5;
    std::string mode = "read-meta";
    std::uint64_t sequence = 0;
    CLI::App app{"brevanta-redis-bench: Redis doing the server's leaderboard work"};
    app.add_option("--port", port, "redis-server on 127.0.0.1")->required();
    app.add_option("--players", players, "seeded players")->check(CLI::Range(1, 20000000));
    app.add_option("--connections", connections, "concurrent connections")->check(CLI::Range(1, 512));
    app.add_option("--seconds", seconds, "length of the run")->check(CLI::Range(1.0, 300.0));
    // A round with a sequence of its own picks other players than the rounds before:
    // a replayed sequence would rewrite what is already there.
    app.add_option("--sequence", sequence, "which sequence of players (and amounts) the connections pick");
    // The read modes need an earlier seed run of at least 100 players, since a shorter top list
    // counts as a failure.
    app.add_option("--mode", mode, "seed, read-meta, read-pair, report, memory")
        ->check(CLI::IsMember({"seed", "read-meta", "read-pair", "report", "memory"}));
    CLI11_PARSE(app, argc, argv);

    if (mode == "seed") {
        redisContext* redis = Open(port);
        // Old keys go before the first memory reading, so the difference covers only the rows
        // added here.
        freeReplyObject(redisCommand(redis, "DEL %s %s", kSet, kMeta));
        long long before = UsedMemory(redis);
        auto rows = Rows(players);
        constexpr std::size_t kPipeline = 1000;
        // Commands go out in blocks of 1000 rows, and the replies are collected after each block,
        // so neither side has to buffer the whole load.
        for (std::size_t start = 0; start < rows.size(); start += kPipeline) {
            std::size_t end = std::min(rows.size(), start + kPipeline);
            for (std::size_t i = start; i < end; ++i) {
                redisAppendCommand(redis, "ZADD %s %lld %b", kSet, static_cast<long long>(rows[i].amount),
                                   rows[i].userId.data(), rows[i].userId.size());
                redisAppendCommand(redis, "HSET %s %b %b", kMeta, rows[i].userId.data(), rows[i].userId.size(),
                                   rows[i].metadata.data(), rows[i].metadata.size());
            }
            // Two commands were appended per row, and the last block may be shorter: 2500 rows
            // give 2000, 2000 and 1000 replies.
            if (!Replies(redis, static_cast<int>(2 * (end - start)))) {
                std::fprintf(stderr, "seeding Redis failed\n");
                return 1;
            }
        }
        long long after = UsedMemory(redis);
        std::printf("redis: %zu rows in a sorted set and a hash: %.0f bytes a row\n", players,
                    static_cast<double>(after - before) / static_cast<double>(players));
        redisFree(redis);
        return 0;
    }
    if (mode == "memory") {
        auto rows = Rows(players);
        // Taken after the rows exist, so their own memory stays out of the difference and only
        // what the index allocates is counted.
        std::size_t before = AllocatedBytes();
        server::RankIndex index;
        index.Build(rows);
        std::size_t after = AllocatedBytes();
        std::printf("server: %zu rows ranked in the world and 14 country lists: %.0f bytes a row (both lists)\n",
                    players, static_cast<double>(after - before) / static_cast<double>(players));
        // A row lost or merged during the build would make the bytes per row meaningless, so the
        // world list must hold every player for a successful exit.
        return index.Size("") == players ? 0 : 1;
    }

    std::atomic<std::size_t> failures{0};
    std::mutex mutex;
    std::vector<double> latencies;
    std::size_t operations = 0;
    auto start = Clock::now();
    auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            // Each thread has its own connection, because a hiredis context must not be shared
            // between threads.
            redisContext* redis = Open(port);
            // Connection and round both enter the seed, so threads pick different players yet a
            // repeated run picks the same ones: connection 2 in round 1 starts from 15838 + 1 +
            // 1000003 = 1015842.
            std::mt19937_64 random(c * 7919 + 1 + sequence * 1000003);
            std::vector<double> mine;
            std::string metadata = R"({"user_name":"Player","is_vip":"True"})";
            while (Clock::now() < deadline) {
                std::string user = "player" + std::to_string(random() % players);
                auto sent = Clock::now();
                bool ok;
                if (mode == "report") {
                    // Amounts from 3000 to 3999 lie above every seeded one, which stays below
                    // 3000, so a reported player moves past all rows that still have their seeded
                    // score.
                    redisAppendCommand(redis, "ZADD %s %lld %b", kSet, static_cast<long long>(3000 + random() % 1000),
                                       user.data(), user.size());
                    redisAppendCommand(redis, "HSET %s %b %b", kMeta, user.data(), user.size(), metadata.data(),
                                       metadata.size());
                    ok = Replies(redis, 2);
                } else {
                    // Both commands are only queued here; the first redisGetReply sends them
                    // together, which makes this a single round trip.
                    redisAppendCommand(redis, "ZREVRANGE %s 0 99 WITHSCORES", kSet);
                    redisAppendCommand(redis, "ZREVRANK %s %b", kSet, user.data(), user.size());
                    void* reply = nullptr;
                    ok = redisGetReply(redis, &reply) == REDIS_OK && reply != nullptr;
                    std::vector<std::string> members;
                    if (ok) {
                        auto* top = static_cast<redisReply*>(reply);
                        // With scores, 100 rows arrive as 200 elements, member and score in turn.
                        // The loop copies the even ones, because the HMGET below needs the ids
                        // after this reply is freed.
                        ok = top->type == REDIS_REPLY_ARRAY && top->elements == 200;
                        for (std::size_t i = 0; ok && i < top->elements; i += 2) members.emplace_back(top->element[i]->str, top->element[i]->len);
                    }
                    freeReplyObject(reply);
                    // Replies stands first so that the rank's answer is read even when the top
                    // list failed; otherwise the next pass would receive it in place of its own.
                    ok = Replies(redis, 1) && ok;
                    if (ok && mode == "read-meta") {
                        // The words are pointers into members and kMeta, with matching lengths
                        // beside them, so members must stay unchanged until the command has been
                        // sent.
                        std::vector<const char*> words{"HMGET", kMeta};
                        std::vector<std::size_t> lengths{5, std::char_traits<char>::length(kMeta)};
                        for (const std::string& member : members) {
                            words.push_back(member.data());
                            lengths.push_back(member.size());
                        }
                        auto* values = static_cast<redisReply*>(
                            redisCommandArgv(redis, static_cast<int>(words.size()), words.data(), lengths.data()));
                        ok = values != nullptr && values->type == REDIS_REPLY_ARRAY && values->elements == 100;
                        freeReplyObject(values);
                    }
                }
                // A failed operation is counted but leaves no latency, so the rate and percentiles
                // describe successful work only.
                if (!ok) {
                    ++failures;
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            redisFree(redis);
            // Each thread merges its samples once, after its loop, so waiting for the lock never
            // shows up in a measured latency.
            std::lock_guard lock(mutex);
            operations += mine.size();
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Measured and not taken from the option, since operations begun before the deadline finish
    // after it.
    std::chrono::duration<double> elapsed = Clock::now() - start;
    std::printf("redis %s: %zu operations (%.0f/s), p50 %.2f ms, p99 %.2f ms, failures %zu\n", mode.c_str(), operations,
                static_cast<double>(operations) / elapsed.count(), Percentile(latencies, 0.5),
                Percentile(latencies, 0.99), failures.load());
    return failures == 0 ? 0 : 1;
}
