/*
 * Checks a worker that runs posted jobs one after another on a thread of its own. Each test ends
 * the worker's scope before it looks at the results, and that wait is what lets the jobs write to
 * plain local variables without a lock.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/WorkerThread.h"

namespace {

TEST(WorkerThread, RunsJobsInOrderOffTheCallersThreadAndFinishesThemBeforeItGoes) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        engine::WorkerThread worker("test");
        for (int i = 0; i < 100; ++i)
            worker.Post([&order, &threads, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    }  // joined here: every job given has run
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(WorkerThread, AJobThatThrowsDoesNotStopTheOnesAfterIt) {
    int ran = 0;
    {
        engine::WorkerThread worker("test");
        worker.Post([] { throw std::runtime_error("broken picture"); });
        worker.Post([&ran] { ++ran; });
        // An empty job goes in last, and the worker must still shut down normally after it.
        worker.Post({});
    }
    EXPECT_EQ(ran, 1);
}

}  // namespace
