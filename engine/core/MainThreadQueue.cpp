/*
 * Collects work posted from other threads and runs it on the thread that calls Drain. The mutex
 * covers only the list and the handler pointer, never the running of callbacks.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    // Sharing ownership keeps the handler alive for the call below, even if SetWakeHandler
    // replaces it meanwhile.
    std::shared_ptr<const std::function<void()>> wake;
    {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(work));
        wake = wakeHandler;
    }
    // Outside the lock: the handler may post or drain itself.
    if (wake && *wake) (*wake)();
}

void MainThreadQueue::SetWakeHandler(std::function<void()> wake) {
    auto handler = std::make_shared<const std::function<void()>>(std::move(wake));
    std::lock_guard lock(mutex);
    wakeHandler = std::move(handler);
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        // Work posted while the batch runs lands in the emptied list and waits for the next Drain.
        batch.swap(pending);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("posted work failed: ") + e.what());
        } catch (...) {
            Log::Error("posted work failed with an unknown exception");
        }
    }
    // Counts items that threw as well.
    return batch.size();
}

bool MainThreadQueue::HasPending() const {
    std::lock_guard lock(mutex);
    return !pending.empty();
}

}  // namespace engine
