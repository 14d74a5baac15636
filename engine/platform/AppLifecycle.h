#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// FocusRegained: the window got the input focus back without having gone to the background, as
// when the player returns from a browser the game opened beside it.
enum class LifecycleEvent { Background, Foreground, QuitRequested, FocusRegained };

// Going to the background and back, and quitting. The window loop reports what the
// system does (minimised, restored, closed) and the game may ask to quit; listeners
// hear each change once, however often the system repeats it. Main thread only.
class AppLifecycle {
public:
    using Listener = std::function<void(LifecycleEvent)>;
    using ListenerId = std::uint64_t;

    ListenerId Subscribe(Listener listener);
    // Safe from inside a listener, including for itself.
    void Unsubscribe(ListenerId id);

    void EnterBackground();
    void EnterForeground();
    // The window's input focus; only a return after a loss in the foreground is told.
    void LoseFocus();
    void RegainFocus();
    // The main loop ends its frame and stops once this is set.
    void RequestQuit();

    bool InBackground() const { return inBackground; }
    bool QuitRequested() const { return quitRequested; }

private:
    void Notify(LifecycleEvent event);

    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    ListenerId nextId = 1;
    bool inBackground = false;
    bool focusLost = false;
    bool quitRequested = false;
};

}  // namespace engine
