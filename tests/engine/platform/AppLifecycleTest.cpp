#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(heard, (std::vector<LifecycleEvent>{LifecycleEvent::Background, LifecycleEvent::Foreground,
                                                  LifecycleEvent::QuitRequested}));
}

TEST(AppLifecycle, ListenersMayUnsubscribeWhileBeingTold) {
    AppLifecycle lifecycle;
    std::vector<std::string> calls;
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
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    lifecycle.EnterForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

}  // namespace
