// Instances that share a database take turns at its report log: one that
// gives the turn back while another waits cannot take it again first, and one
// that dies holding it leaves it free.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ProcessTurn.h"

namespace server {
namespace {

class ProcessTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("brevanta-turn-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove(file);
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Whether someone waits for the turn: a waiter holds the file's second byte shared.
    bool SomeoneWaits() const {
        int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 1;
        probe.l_len = 1;
        bool waits = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        if (fd >= 0) ::close(fd);
        return waits;
    }

    std::filesystem::path file;
};

TEST_F(ProcessTurnTest, AWaiterGoesBeforeTheOneThatGaveTheTurnBack) {
    auto giver = ProcessTurn::Open(file);
    auto waiter = ProcessTurn::Open(file);
    ASSERT_TRUE(giver && waiter);
    std::mutex orderMutex;
    std::vector<std::string> order;
    auto took = [&](const char* who) {
        std::lock_guard lock(orderMutex);
        order.emplace_back(who);
    };
    auto held = std::make_unique<ProcessTurn::Held>(*giver);
    std::thread waiting([&] {
        ProcessTurn::Held turn(*waiter);
        took("waiter");
    });
    for (int tries = 0; tries < 10000 && !SomeoneWaits(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(SomeoneWaits()) << "the waiter never marked that it waits";
    held.reset();
    {
        ProcessTurn::Held again(*giver);
        took("giver");
    }
    waiting.join();
    EXPECT_EQ(order, (std::vector<std::string>{"waiter", "giver"}));
}

TEST_F(ProcessTurnTest, AProcessThatDiesHoldingTheTurnLeavesItFree) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto turn = ProcessTurn::Open(file);
        if (!turn) ::_exit(1);
        new ProcessTurn::Held(*turn);  // never given back
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto turn = ProcessTurn::Open(file);
    ASSERT_TRUE(turn);
    ProcessTurn::Held held(*turn);  // returns: the dead holder's locks went with it
    SUCCEED();
}

}  // namespace
}  // namespace server
