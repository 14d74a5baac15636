#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/FileWriteQueue.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::FileWriteQueue;

// Collects posted work; the test runs it when it chooses, as the frame loop would.
struct Posted {
    engine::PostToMain Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            work_.push_back(std::move(work));
        };
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return work_.size();
    }
    std::size_t Run() {
        std::vector<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(work_);
        }
        for (auto& work : taken) work();
        return taken.size();
    }
    std::mutex mutex;
    std::vector<std::function<void()>> work_;
};

TEST(FileWriteQueue, WritesInOrderAndReportsThroughThePostedWork) {
    TempFolder temp;
    Posted posted;
    std::vector<FileWriteQueue::Result> results;
    {
        FileWriteQueue queue(posted.Poster());
        queue.Write(temp.path / "pictures" / "a.png", "first", [&](FileWriteQueue::Result r) { results.push_back(r); });
        queue.Write(temp.path / "pictures" / "a.png", "second",
                    [&](FileWriteQueue::Result r) { results.push_back(r); });
        std::ofstream(temp.path / "file") << "x";
        queue.Write(temp.path / "file" / "b.png", "never", [&](FileWriteQueue::Result r) { results.push_back(r); });
        for (int i = 0; i < 500 && posted.Count() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(results.empty());  // nothing runs until the main thread takes it
        EXPECT_EQ(posted.Run(), 3u);
    }
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_TRUE(results[1].ok);
    EXPECT_FALSE(results[2].ok);
    EXPECT_NE(results[2].message.find("b.png"), std::string::npos) << results[2].message;
    EXPECT_EQ(engine::files::ReadAll(temp.path / "pictures" / "a.png"), "second");
    EXPECT_FALSE(engine::files::Exists(temp.path / "pictures" / "a.png.part"));
}

TEST(FileWriteQueue, DestructionFinishesTheWritesButCallsNothing) {
    TempFolder temp;
    Posted posted;
    int calls = 0;
    {
        FileWriteQueue queue(posted.Poster());
        for (int i = 0; i < 40; ++i) {
            queue.Write(temp.path / (std::to_string(i) + ".png"), std::string(1000, 'p'), [&](auto) { ++calls; });
        }
    }
    posted.Run();
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(engine::files::ReadAll(temp.path / (std::to_string(i) + ".png")), std::string(1000, 'p')) << i;
    }
}

TEST(FileWriteQueue, AReaderNeverSeesAHalfWrittenFile) {
    TempFolder temp;
    Posted posted;
    const auto path = temp.path / "big.png";
    const std::string bytes(1 << 20, 'b');
    std::atomic<bool> writing{true};
    std::atomic<int> partial{0};
    std::thread reader([&] {
        while (writing) {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            if (!error && size != bytes.size()) ++partial;
        }
    });
    {
        FileWriteQueue queue(posted.Poster());
        for (int i = 0; i < 10; ++i) queue.Write(path, bytes);
    }
    writing = false;
    reader.join();
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(engine::files::ReadAll(path)->size(), bytes.size());
}

}  // namespace
