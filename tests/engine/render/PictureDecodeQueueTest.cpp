/*
 * Queues picture files and byte strings for decoding and checks when and how the answers come
 * back. The queue hands finished work to a poster function; Posted stores that work under a lock
 * until the test runs it, which is the moment the callbacks fire. A test therefore waits for the
 * expected number of posts, then runs them on its own thread. Posted must be declared before the
 * queue, so that it is still there while the queue shuts down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/render/PictureDecodeQueue.h"

namespace {

namespace fs = std::filesystem;
using engine::Bitmap;
using engine::PictureDecodeQueue;

// Collects posted work; the test runs it when it chooses, as the frame loop would.
struct Posted {
    // The returned function keeps a pointer to this object, which must outlive whatever holds the
    // function.
    PictureDecodeQueue::PostToMain Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            work_.push_back(std::move(work));
        };
    }
    // Waits (bounded) until `count` pieces of work were posted.
    bool WaitFor(std::size_t count) {
        // At most 1000 sleeps of 2 ms, so a lost post fails after roughly two seconds instead of
        // hanging.
        for (int i = 0; i < 1000; ++i) {
            {
                // The inner scope frees the lock before the sleep; otherwise posting threads would
                // be held up for the whole pause.
                std::lock_guard lock(mutex);
                if (work_.size() >= count) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::size_t Run() {
        std::vector<std::function<void()>> taken;
        {
            std::lock_guard lock(mutex);
            // Swapping the list out lets the work run without the lock, so a callback may post
            // again without deadlock; such new work waits for the next call.
            taken.swap(work_);
        }
        for (auto& work : taken) work();
        return taken.size();
    }
    std::mutex mutex;
    std::vector<std::function<void()>> work_;
};

struct Folder {
    // The process id keeps parallel runs apart, but two of these in one process share a path, and
    // the first destroyed deletes it for both.
    fs::path path = fs::temp_directory_path() / ("brevanta-decode-" + std::to_string(getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

std::string ReadBytes(const fs::path& file) {
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(PictureDecodeQueue, DecodesFilesAndBytesInOrderAndAnswersOnlyThroughThePostedWork) {
    Folder folder;
    ASSERT_TRUE(Bitmap(7, 3).SavePng(folder.path / "small.png"));
    ASSERT_TRUE(Bitmap(2, 5).SavePng(folder.path / "other.png"));
    Posted posted;
    PictureDecodeQueue queue(posted.Poster());
    std::vector<std::optional<Bitmap>> answers;
    // All five requests share this callback, so an answer can be matched to its request only by
    // its position.
    auto collect = [&answers](std::optional<Bitmap> picture) { answers.push_back(std::move(picture)); };
    queue.DecodeFile(folder.path / "small.png", collect);
    queue.DecodeBytes(ReadBytes(folder.path / "other.png"), collect);
    queue.DecodeFile(folder.path / "missing.png", collect);
    queue.DecodeBytes("not a picture at all", collect);
    queue.DecodeBytes("", collect);
    ASSERT_TRUE(posted.WaitFor(5));
    EXPECT_TRUE(answers.empty());  // nothing runs until the main thread takes it
    EXPECT_EQ(posted.Run(), 5u);
    ASSERT_EQ(answers.size(), 5u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->Width(), 7);
    EXPECT_EQ(answers[0]->Height(), 3);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->Width(), 2);
    EXPECT_FALSE(answers[2]);
    EXPECT_FALSE(answers[3]);
    EXPECT_FALSE(answers[4]);
}

TEST(PictureDecodeQueue, NothingIsHandedOutAfterTheQueueIsGone) {
    Folder folder;
    ASSERT_TRUE(Bitmap(4, 4).SavePng(folder.path / "a.png"));
    Posted posted;
    int answered = 0;
    {
        PictureDecodeQueue queue(posted.Poster());
        // Twenty requests make it likely that some are still waiting when the queue is destroyed,
        // while others may already be posted.
        for (int i = 0; i < 20; ++i) queue.DecodeFile(folder.path / "a.png", [&answered](auto) { ++answered; });
    }
    // Work posted before the destruction still runs here, and must neither call back nor touch the
    // destroyed queue.
    posted.Run();
    EXPECT_EQ(answered, 0);
}

}  // namespace
