#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One background thread that runs jobs in the order they were given, so slow work (disk,
// decoding) stays off the main thread. Jobs hand their results back themselves, through the
// main-thread queue.
class WorkerThread {
public:
    // `name` is for the log when the thread cannot start.
    explicit WorkerThread(const char* name);
    // Runs the jobs already given, then joins.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Any thread. Without a running worker (it could not start) the job runs on the caller's thread:
    // slower, but nothing is lost.
    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread worker;
};

}  // namespace engine
