#include "engine/platform/AppLifecycle.h"

#include <algorithm>

namespace engine {

AppLifecycle::ListenerId AppLifecycle::Subscribe(Listener listener) {
    const ListenerId id = nextId++;
    listeners.push_back({id, std::move(listener)});
    return id;
}

void AppLifecycle::Unsubscribe(ListenerId id) {
    std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
}

void AppLifecycle::EnterBackground() {
    if (inBackground) return;
    inBackground = true;
    // The return from the background is told as such, not again as a focus regained.
    focusLost = false;
    Notify(LifecycleEvent::Background);
}

void AppLifecycle::EnterForeground() {
    if (!inBackground) return;
    inBackground = false;
    Notify(LifecycleEvent::Foreground);
}

void AppLifecycle::LoseFocus() {
    if (!inBackground) focusLost = true;
}

void AppLifecycle::RegainFocus() {
    if (!focusLost || inBackground) return;
    focusLost = false;
    Notify(LifecycleEvent::FocusRegained);
}

void AppLifecycle::RequestQuit() {
    if (quitRequested) return;
    quitRequested = true;
    Notify(LifecycleEvent::QuitRequested);
}

void AppLifecycle::Notify(LifecycleEvent event) {
    // A copy of the ids, so listeners may subscribe or unsubscribe while being told;
    // one removed during this round is not called afterwards.
    std::vector<ListenerId> ids;
    ids.reserve(listeners.size());
    for (const auto& entry : listeners) ids.push_back(entry.id);
    for (const ListenerId id : ids) {
        const auto found =
            std::find_if(listeners.begin(), listeners.end(), [id](const Entry& entry) { return entry.id == id; });
        if (found == listeners.end()) continue;
        const Listener listener = found->listener;  // the vector may change inside the call
        listener(event);
    }
}

}  // namespace engine
