// What a player meets when the leaderboard screen opens: one batch of four requests (the week,
// month and all-time reports and the week's world list) from the game's client, through the real
// HTTP client, to brevanta-server on loopback holding a million players in every period, until
// the last callback has run on the main thread. Prints p50 and p99 over the measured rounds; any
// failed request fails the run.
//   game_features_bench [PLAYERS [ROUNDS]]   (defaults: 1000000 players, 300 rounds)

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/World.h"
#include "game/features/VantoroApi.h"
#include "game/startup/GameHelper.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kServerTime = 1798027200;  // a Wednesday noon, UTC
constexpr int kWarmUpRounds = 20;

// Completions of the HTTP client, run by the bench's thread as the frame loop's queue would.
class CompletionQueue {
public:
    engine::PostToMain Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
            changed.notify_one();
        };
    }
    // False when nothing arrived within the client's own timeout and a little more.
    bool RunOne() {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(15), [&] { return !posted.empty(); })) return false;
            work = std::move(posted.front());
            posted.pop_front();
        }
        work();
        return true;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> posted;
};

pid_t Spawn(std::vector<std::string> arguments, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "a", stdout);
        std::freopen(log.c_str(), "a", stderr);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "leaderboard round trip: %s\n", why.c_str());
    return 1;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// The server, started on a seeded database and stopped (and its folder removed) at the end.
class Studio {
public:
    explicit Studio(fs::path workFolder) : folder(std::move(workFolder)) {}
    ~Studio() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // The port, or 0 when the server exited or did not listen within five minutes (it ranks every
    // period in memory before it listens).
    int Start() {
        fs::create_directories(folder / "images");
        std::ofstream(folder / "clock") << kServerTime << "\n";
        pid = Spawn({BREVANTA_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", Database(), "--images",
                     (folder / "images").string(), "--port-file", (folder / "port").string(), "--clock-file",
                     (folder / "clock").string()},
                    folder / "server.log");
        const auto deadline = Clock::now() + std::chrono::minutes(5);
        while (Clock::now() < deadline) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return 0;
            }
            int port = 0;
            if (std::ifstream(folder / "port") >> port && port > 0) return port;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    std::string Database() const { return "sqlite:" + (folder / "server.db").string(); }
    fs::path Log() const { return folder / "server.log"; }

private:
    fs::path folder;
    pid_t pid = -1;
};

}  // namespace

int main(int argc, char** argv) {
    const long players = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 300;
    if (players < 1 || rounds < 1) return Fail("usage: game_features_bench [PLAYERS [ROUNDS]]");

    char folderTemplate[] = "/tmp/brevanta-leaderboard-bench.XXXXXX";
    if (!::mkdtemp(folderTemplate)) return Fail("cannot make a work folder");
    Studio studio(folderTemplate);

    const pid_t seed = Spawn({BREVANTA_SEED_BINARY, "--db", studio.Database(), "--players", std::to_string(players),
                              "--time", std::to_string(kServerTime)},
                             studio.Log());
    int seedStatus = 0;
    if (::waitpid(seed, &seedStatus, 0) != seed || !WIFEXITED(seedStatus) || WEXITSTATUS(seedStatus) != 0) {
        return Fail("seeding failed; see " + studio.Log().string());
    }
    const int port = studio.Start();
    if (port == 0) return Fail("the server did not start");

    // The lifecycle outlives the managers that listen to it; the HTTP client goes first.
    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    loop.MakeCurrent();
    engine::World world(loop);
    loop.SetPhases({.update = [&](double dt) { world.Update(dt); }});
    CompletionQueue completions;
    engine::HttpClient http(completions.Poster());
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    // A seeded player in the middle of the table.
    world.SceneRoot()
        .CreateChild("GameHelper")
        .AddComponent<game::GameHelper>(game::GameHelper::Services{.http = http,
                                                                   .lifecycle = lifecycle,
                                                                   .deviceUdid = "player" + std::to_string(players / 2),
                                                                   .probeUrl = base});
    game::VantoroApi& api = world.SceneRoot().CreateChild("VantoroApi").AddComponent<game::VantoroApi>(http, base);

    const std::string weekId = "2026-W52", monthId = "2026-12", allTimeId = "all";
    std::vector<double> milliseconds;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        int answered = 0;
        std::string failure;
        auto check = [&](const nlohmann::json& node, bool isError) {
            ++answered;
            if (isError) failure = node.dump();
        };
        clock.Advance(game::VantoroApi::kBatchIntervalSeconds);
        api.UpdateLeaderboardSystem(17, weekId, 1, check);
        api.UpdateLeaderboardSystem(18, monthId, 1, check);
        api.UpdateLeaderboardSystem(16, allTimeId, 1, check);
        api.GetGlobalLeaderboard(17, check);
        const auto start = Clock::now();
        loop.RunFrame();  // the batch leaves in this frame
        while (answered < 4) {
            if (!completions.RunOne()) return Fail("no answer within 15 s");
        }
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        if (!failure.empty()) return Fail("a request failed: " + failure);
        if (round >= kWarmUpRounds) milliseconds.push_back(took.count());
    }
    world.ClearScene();

    std::printf(
        "leaderboard batch of 4 (3 reports + week world list), %ld players per period, SQLite, loopback: "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms over %d rounds\n",
        players, Percentile(milliseconds, 0.5), Percentile(milliseconds, 0.99),
        *std::max_element(milliseconds.begin(), milliseconds.end()), rounds);
    return 0;
}
