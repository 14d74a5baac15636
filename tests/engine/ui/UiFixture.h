/*
 * Wires a World to a FrameLoop and a hand-driven clock, so that a test decides when time passes:
 * Step advances the clock and runs a whole frame of update, layout and deferred destruction, while
 * input and drawing have no phase of their own.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine::testing {

// A 1080 × 1920 canvas at one pixel per unit, driven by fixed 1/60 s frames.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases({.input = {},
                        .update = [this](double dt) { world.Update(dt); },
                        .layout = [this] { world.Layout(); },
                        .draw = {},
                        .destroyDeferred = [this] { world.DestroyPending(); }});
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }

    Node& Box(Node& parent, const std::string& name, Rect rect) {
        Node& node = parent.CreateChild(name);
        node.SetTransform(RectTransform::Fixed({0, 0}, {rect.x, rect.y}, {rect.width, rect.height}, {0, 0}));
        return node;
    }

    // The order matters: the loop is built on the clock and the world on the loop, and they are
    // destroyed in reverse.
    ManualClock clock;
    FrameLoop loop;
    World world;
};

}  // namespace engine::testing
