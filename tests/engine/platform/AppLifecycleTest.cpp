/*
 * Checks how foreground, background, focus and quit changes reach subscribed listeners. The first
 * two tests call the lifecycle object directly, and the other two feed it hand-made SDL events
 * through ApplySdlEvent, so no window is needed. Each test records what its listeners hear and
 * compares the whole list, so a repeated or extra event fails just as a lost one does.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/SdlLifecycleEvents.h"

namespace {

using engine::AppLifecycle;
using engine::LifecycleEvent;

TEST(AppLifecycle, EachChangeIsHeardOnce) {
    AppLifecycle lifecycle;
    std::vector<LifecycleEvent> heard;
    lifecycle.Subscribe([&](LifecycleEvent event) { heard.push_back(event); });

    lifecycle.EnterForeground();  // already in the foreground
    lifecycle.EnterBackground();
    lifecycle.EnterBackground();  // minimised and focus lost both arrive
    EXPECT_TRUE(lifecycle.InBackground());
    lifecycle.EnterForeground();
    lifecycle.RequestQuit();
    lifecycle.RequestQuit();
    EXPECT_TRUE(lifecycle.QuitRequested());
    // Six calls give three events, because a call that changes nothing is not passed on.
    EXPECT_EQ(heard, (std::vector<LifecycleEvent>{LifecycleEvent::Background, LifecycleEvent::Foreground,
                                                  LifecycleEvent::QuitRequested}));
}

TEST(AppLifecycle, ListenersMayUnsubscribeWhileBeingTold) {
    AppLifecycle lifecycle;
    std::vector<std::string> calls;
    // Both ids are declared before the listeners because the first lambda captures them by
    // reference. It reads them when the event comes, by which time the second Subscribe has filled
    // in the later one.
    AppLifecycle::ListenerId self = 0;
    AppLifecycle::ListenerId later = 0;
    self = lifecycle.Subscribe([&](LifecycleEvent) {
        calls.push_back("self");
        lifecycle.Unsubscribe(self);
        lifecycle.Unsubscribe(later);
        lifecycle.Subscribe([&](LifecycleEvent) { calls.push_back("added"); });
    });
    later = lifecycle.Subscribe([&](LifecycleEvent) { calls.push_back("later"); });

    lifecycle.EnterBackground();
    // The later listener was subscribed when the event began, but it was removed before its turn
    // and must not be called. The one added during the event must wait for the next event.
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    lifecycle.EnterForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST(AppLifecycle, SdlWindowEventsDriveIt) {
    AppLifecycle lifecycle;
    std::vector<LifecycleEvent> heard;
    lifecycle.Subscribe([&](LifecycleEvent event) { heard.push_back(event); });
    const auto window = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    const auto plain = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        return event;
    };

    // The result tells whether the event concerns the lifecycle, not whether anything changed.
    // Hidden straight after minimised returns true although listeners hear nothing new.
    EXPECT_FALSE(engine::ApplySdlEvent(lifecycle, window(SDL_WINDOWEVENT_MOVED)));
    EXPECT_FALSE(engine::ApplySdlEvent(lifecycle, plain(SDL_KEYDOWN)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, window(SDL_WINDOWEVENT_MINIMIZED)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, window(SDL_WINDOWEVENT_HIDDEN)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, window(SDL_WINDOWEVENT_RESTORED)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, plain(SDL_APP_DIDENTERBACKGROUND)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, plain(SDL_APP_DIDENTERFOREGROUND)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, window(SDL_WINDOWEVENT_CLOSE)));
    EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, plain(SDL_QUIT)));
    // Seven accepted events give five notices: hidden repeats minimised, and SDL_QUIT repeats the
    // window close.
    EXPECT_EQ(heard, (std::vector<LifecycleEvent>{LifecycleEvent::Background, LifecycleEvent::Foreground,
                                                  LifecycleEvent::Background, LifecycleEvent::Foreground,
                                                  LifecycleEvent::QuitRequested}));
}

TEST(AppLifecycle, OnlyAFocusRegainedInTheForegroundIsToldAsOne) {
    const auto window = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    // Each row lists window events and what listeners should hear. In the second row one loss is
    // followed by two gains, and only the first gain counts. In the third the window went to the
    // background after losing focus, so Foreground already tells of the return and the later focus
    // gain adds nothing.
    const struct {
        const char* what;
        std::vector<Uint8> events;
        std::vector<LifecycleEvent> heard;
    } cases[] = {
        {"the first focus of a new window", {SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
        {"a browser opened beside it, then the player back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {LifecycleEvent::FocusRegained}},
        {"minimised and restored",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {LifecycleEvent::Background, LifecycleEvent::Foreground}},
    };
    for (const auto& c : cases) {
        // A fresh object for each row keeps a focus loss in one from affecting the next.
        AppLifecycle lifecycle;
        std::vector<LifecycleEvent> heard;
        lifecycle.Subscribe([&](LifecycleEvent event) { heard.push_back(event); });
        for (const Uint8 event : c.events) EXPECT_TRUE(engine::ApplySdlEvent(lifecycle, window(event))) << c.what;
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

}  // namespace
