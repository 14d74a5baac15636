/*
 * Checks the queue that carries work from other threads to the thread that drains it. Post may be
 * called from several threads at once and calls the wake handler; Drain runs the work on its
 * caller's thread and returns how many items it ran. The tests cover order and thread under load,
 * work that posts more work, and work that throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine::testing {
namespace {

TEST(MainThreadQueueTest, WorkPostedFromOtherThreadsRunsOnDrainInOrderPerThread) {
    MainThreadQueue queue;
    std::atomic<int> wakes = 0;
    // The counter is atomic because worker threads post concurrently and each post triggers the
    // handler.
    queue.SetWakeHandler([&] { ++wakes; });
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    // Neither this flag nor the lists in seen are locked: the posted work alone writes them, and
    // it runs in Drain on this thread.
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The worker number t is captured by value because the loop variable changes while the
        // thread runs; i is copied into the posted work for the same reason.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.Post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
        });
    }
    // Drain while the workers post, as the frame loop does.
    std::size_t ran = 0;
    while (ran < kThreads * kPerThread) {
        ran += queue.Drain();
        std::this_thread::yield();
    }
    // Joining comes before the checks and before the queue goes out of scope, and destroying a
    // thread that is still joinable would terminate the program.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(queue.Drain(), 0u);
    // One wake per post, 4 * 500 = 2000, even when earlier work is still waiting.
    EXPECT_EQ(wakes.load(), kThreads * kPerThread);
    EXPECT_TRUE(allOnMain);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
    }
}

// A drain takes only what was queued when it began. Otherwise work that posts itself again would
// keep the first Drain from returning.
TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue queue;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        queue.Post(again);
    };
    queue.Post(again);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(queue.HasPending());
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, FailingWorkIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    MainThreadQueue queue;
    bool second = false;
    queue.Post([] { throw std::runtime_error("worker answer broken"); });
    queue.Post([&] { second = true; });
    // An empty function is dropped without being counted, while the throwing one counts as run, so
    // three posts give a drain of 2.
    queue.Post({});
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("worker answer broken"));
}

}  // namespace
}  // namespace engine::testing
