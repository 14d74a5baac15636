#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Node.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/World.h"

namespace engine::testing {

// A world driven by fixed 1/60 s frames, as the headless game runs.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() : loop(clock), world(loop) {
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

    // A node placed by its top-left corner at a fixed size (the canvas is 1080 × 1920 at one pixel
    // per unit).
    Node& Box(Node& parent, const std::string& name, Rect rect) {
        Node& node = parent.CreateChild(name);
        node.SetTransform(RectTransform::Fixed({0, 0}, {rect.x, rect.y}, {rect.width, rect.height}, {0, 0}));
        return node;
    }

    // Declared first so it outlives the world, whose teardown still reports hooks.
    std::vector<std::string> journal;
    ManualClock clock;
    FrameLoop loop;
    World world;
};

// Writes each hook it receives into a shared journal as "<node>:<hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journalRef) : journal(journalRef) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(double) override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal.push_back(GetNode().Name() + ":" + hook); }
    std::vector<std::string>& journal;
};

}  // namespace engine::testing
