#include "engine/platform/FileWriteQueue.h"

#include <atomic>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {

FileWriteQueue::FileWriteQueue(PostToMain post)
    : postToMain(std::move(post)), alive(std::make_shared<std::atomic<bool>>(true)) {
    try {
        worker = std::thread([this] { Run(); });
    } catch (const std::system_error& failure) {
        // Without a worker, writes happen on the caller's thread: slower, but nothing is lost.
        Log::Error(std::string("cannot start the file writer: ") + failure.what());
    }
}

FileWriteQueue::~FileWriteQueue() {
    alive->store(false);
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void FileWriteQueue::Write(std::filesystem::path path, std::string bytes, Done done) {
    if (!worker.joinable()) {
        Deliver(std::move(done), WriteWhole(path, bytes));
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back({std::move(path), std::move(bytes), std::move(done)});
    }
    wake.notify_one();
}

void FileWriteQueue::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and everything asked for is written
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        Deliver(std::move(job.done), WriteWhole(job.path, job.bytes));
    }
}

FileWriteQueue::Result FileWriteQueue::WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    auto temporary = path;
    temporary += ".part";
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
