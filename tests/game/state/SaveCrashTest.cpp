// A child process saves a changing profile in a loop and is killed with SIGKILL at
// random moments; after each kill the profile that loads must be one complete
// earlier save: never defaults once a save has completed, never a mix of two.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/state/GameData.h"
#include "game/state/SaveManager.h"
#include "tests/game/state/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

// Every field that a generation touches carries the generation, so a profile put
// together from two saves shows at once.
void Fill(GameData& data, std::int32_t generation) {
    data.isFirstEnter = false;
    data.coins = generation;
    data.userName = "player \"" + std::to_string(generation) + "\"";
    data.spinAvailableUnixTime = generation * 1000LL;
    data.levelsDataBase.resize(1);
    LevelsDataBase& dataBase = data.levelsDataBase[0];
    dataBase.dataBase = 1;
    dataBase.stars = generation;
    dataBase.levelProgresses.resize(20);
    for (auto& level : dataBase.levelProgresses) {
        level.doneCount = generation;
        level.levels.resize(10);
        for (auto& question : level.levels) {
            question.answer = "ANSWER";
            question.id = generation;
            question.word = std::vector<char16_t>(6, static_cast<char16_t>(u'A' + generation % 26));
            question.wordColorState = std::vector<ColorLetterState>(6, ColorLetterState::yellow);
        }
    }
    data.retentionNotificationObjects.back().timeToTake = generation;
}

// The generation the profile holds, or -1 when its fields disagree.
std::int32_t ConsistentGeneration(const GameData& data) {
    const std::int32_t g = data.coins;
    bool same = data.userName == "player \"" + std::to_string(g) + "\"" && data.spinAvailableUnixTime == g * 1000LL &&
                data.levelsDataBase.size() == 1 && data.levelsDataBase[0].stars == g &&
                data.levelsDataBase[0].levelProgresses.size() == 20 &&
                data.retentionNotificationObjects.back().timeToTake == g;
    if (!same) return -1;
    for (const auto& level : data.levelsDataBase[0].levelProgresses) {
        if (level.doneCount != g || level.levels.size() != 10) return -1;
        for (const auto& question : level.levels) {
            if (question.id != g ||
                question.word != std::vector<char16_t>(6, static_cast<char16_t>(u'A' + g % 26))) {
                return -1;
            }
        }
    }
    return g;
}

[[noreturn]] void SaveForever(const fs::path& primary, const fs::path& backup, int reportFd) {
    GameData::ResetInstance();
    SaveManager store(primary, backup);
    store.Start();
    GameData& data = GameData::Instance();
    std::int32_t generation = data.isFirstEnter ? 0 : data.coins;
    // Bounded, so a child whose parent went away ends by itself.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        Fill(data, ++generation);
        if (store.SaveData()) {
            if (::write(reportFd, &generation, sizeof generation) != sizeof generation) break;
        }
    }
    ::_exit(0);
}

TEST(SaveCrash, KilledWhileSavingAlwaysLeavesACompleteEarlierSave) {
    testing::TempFolder temp;
    const fs::path primary = temp.path / "SaveFiles";
    const fs::path backup = temp.path / "private" / "SaveFiles";
    const auto previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});

    // Kill within about three saves, so the kills land before, inside and after saves.
    std::chrono::microseconds saveTime{};
    {
        testing::TempFolder scratch;
        SaveManager store(scratch.path / "a", scratch.path / "b");
        GameData data;
        Fill(data, 1);
        store.LoadSave(data);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) store.SaveData();
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
        store.Forget(data);
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, 3 * saveTime.count() + 500);

    std::int32_t lastCompleted = 0;
    int killsAfterASave = 0;
    int killsAfterAChildSaved = 0;  // the child itself had completed a save: the kill hit a later one
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(primary, backup, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::int32_t reported = 0;
        bool childSaved = false;
        while (::read(fds[0], &reported, sizeof reported) == sizeof reported) {
            lastCompleted = reported;
            childSaved = true;
        }
        killsAfterAChildSaved += childSaved ? 1 : 0;
        ::close(fds[0]);

        GameData::ResetInstance();
        SaveManager store(primary, backup);
        store.Start();
        const GameData& loaded = GameData::Instance();
        if (lastCompleted == 0) {
            EXPECT_TRUE(loaded.isFirstEnter || ConsistentGeneration(loaded) >= 1) << "kill " << kill;
            continue;
        }
        ++killsAfterASave;
        ASSERT_FALSE(loaded.isFirstEnter) << "defaults after a completed save, kill " << kill;
        const std::int32_t generation = ConsistentGeneration(loaded);
        ASSERT_NE(generation, -1) << "a mix of two saves, kill " << kill;
        // The save in flight when the kill came may have completed unreported.
        ASSERT_GE(generation, lastCompleted) << "kill " << kill;
        ASSERT_LE(generation, lastCompleted + 1) << "kill " << kill;
        lastCompleted = generation;
    }
    GameData::ResetInstance();
    engine::Log::SetSink(previousSink);
    EXPECT_GT(killsAfterASave, kKills / 2) << "the kills came too early to test much";
    std::cout << "save takes about " << saveTime.count() << " us; " << killsAfterASave << " of " << kKills
              << " kills came after a completed save, " << killsAfterAChildSaved
              << " after the killed child had saved; last generation " << lastCompleted << "\n";
}

}  // namespace
}  // namespace game
