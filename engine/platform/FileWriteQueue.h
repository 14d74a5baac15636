#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/WorkerThread.h"
#include "engine/platform/PostToMain.h"

namespace engine {

// Writes files on one worker thread, in the order asked, so the main thread never waits
// for the disk (downloaded pictures). Each file goes through a temporary copy and a
// rename: while a write is under way, the file either does not exist yet or is whole,
// never half written. Completions are handed to `postToMain`.
class FileWriteQueue {
public:
    struct Result {
        bool ok = false;
        std::string message;  // what failed; empty on success
    };
    using Done = std::function<void(Result)>;

    explicit FileWriteQueue(PostToMain postToMain);
    // Finishes the writes already asked for (they are data worth keeping), then joins.
    // No completion runs after it, even one already posted. Destroy on the main thread.
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    void Write(std::filesystem::path path, std::string bytes, Done done = {});

private:
    static Result WriteWhole(const std::filesystem::path& path, const std::string& bytes);
    void Deliver(Done done, Result result);

    PostToMain postToMain;
    std::shared_ptr<std::atomic<bool>> alive;
    // Last: joined first, while the fields its jobs use are still there.
    WorkerThread worker{"file writer"};
};

}  // namespace engine
