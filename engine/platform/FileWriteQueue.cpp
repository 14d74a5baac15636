/*
 * Runs each write as a job on the worker, then posts its result to the main thread. The posted
 * task checks the shared `alive` flag, which outlives the queue.
 */
#include "engine/platform/FileWriteQueue.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

FileWriteQueue::FileWriteQueue(PostToMain post)
    : postToMain(std::move(post)), alive(std::make_shared<std::atomic<bool>>(true)) {}

// Cleared before the worker member finishes its remaining jobs, so the results of those last
// writes are dropped.
FileWriteQueue::~FileWriteQueue() { alive->store(false); }

void FileWriteQueue::Write(std::filesystem::path path, std::string bytes, Done done) {
    worker.Post([this, path = std::move(path), bytes = std::move(bytes), done = std::move(done)]() mutable {
        Deliver(std::move(done), WriteWhole(path, bytes));
    });
}

FileWriteQueue::Result FileWriteQueue::WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    auto temporary = path;
    temporary += ".part";
    // "a.png" is written as "a.png.part" in the same folder, which keeps the rename within one
    // file system.
    if (files::WriteDurably(temporary, bytes) && files::ReplaceDurably(temporary, path)) return {true, {}};
    files::Remove(temporary);
    return {false, "cannot write " + path.string()};
}

void FileWriteQueue::Deliver(Done done, Result result) {
    if (!done || !postToMain) return;
    try {
        postToMain([alive = alive, done = std::move(done), result = std::move(result)]() mutable {
            if (alive->load()) done(std::move(result));
        });
    } catch (const std::exception& failure) {
        Log::Error(std::string("cannot hand a file write result to the main thread: ") + failure.what());
    }
}

}  // namespace engine
