#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by workers (HTTP completions, file writes). Post from any
// thread; the frame loop drains the queue at the start of each frame.
class MainThreadQueue {
public:
    // Any thread. Empty work is ignored.
    void Post(std::function<void()> work);
    // Called (on the posting thread) after each Post, so that a window loop asleep until its
    // next frame can wake up. Set it before workers start posting.
    void SetWakeHandler(std::function<void()> wake);
    // Main thread: runs everything posted before the call, in posting order, and returns how many
    // ran. Work posted meanwhile waits for the next Drain, so a job that reposts itself cannot
    // hold the frame. A job that throws is logged and the others still run.
    std::size_t Drain();
    bool HasPending() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
    // Shared so that a handler replaced while a worker calls it lives until that call returns.
    std::shared_ptr<const std::function<void()>> wakeHandler;
};

}  // namespace engine
