/*
 * Post queues jobs under the mutex, and Run takes them from the front on the worker thread. Each
 * job runs with the lock released, so posting does not wait for a running job, and a job may
 * itself post.
 */
#include "engine/core/WorkerThread.h"

#include <exception>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

void RunGuarded(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& failure) {
        Log::Error(std::string("a background job failed: ") + failure.what());
    }
}

}  // namespace

WorkerThread::WorkerThread(const char* name) {
    try {
        worker = std::thread([this] { Run(); });
    } catch (const std::system_error& failure) {
        Log::Error(std::string("cannot start the ") + name + " thread: " + failure.what());
    }
}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock, or the worker could test the condition, miss the notify and then
        // sleep for good, leaving join waiting.
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void WorkerThread::Post(std::function<void()> job) {
    if (!job) return;
    // Not joinable here means the constructor failed to start the thread.
    if (!worker.joinable()) {
        RunGuarded(job);
        return;
    }
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void WorkerThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and every job given has run
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        RunGuarded(job);
    }
}

}  // namespace engine
