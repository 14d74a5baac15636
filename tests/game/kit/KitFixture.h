#pragma once

#include <memory>

#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/scene/World.h"
#include "game/services/SoundController.h"
#include "game/state/GameData.h"
#include "tests/engine/SceneFixture.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game::test {

// A world on fixed frames with a profile, a sound controller over recording audio and recording
// haptics, as the kit's widgets meet them in the game.
class KitFixture : public engine::testing::SceneFixture {
protected:
    KitFixture() {
        auto recording = std::make_unique<engine::RecordingHaptics>();
        haptics = recording.get();
        engine::Haptics::Shared().SetDevice(std::move(recording));
        engine::Haptics::Shared().SetEnabled(true);
        engine::Node& boot = world.PersistentRoot().CreateChild("Sound");
        sound = &boot.AddComponent<SoundController>(audio, profile, SoundController::Catalogue("/nonexistent"));
    }
    ~KitFixture() override {
        DestroyEverything();
        engine::Haptics::Shared().SetDevice(nullptr);
    }

    // Tears the tree down while what its components use (audio, profile) still lives; a fixture
    // with services of its own calls it from its destructor.
    void DestroyEverything() {
        world.ClearScene();
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        world.DestroyPending();  // no whole frame: a test's own phases may point at its locals
    }

    // A tap at the centre of a node, as the player gives it.
    void Tap(const engine::Node& node) {
        const engine::Vec2 at = node.WorldBounds().Center();
        world.PointerDown(0, at);
        Step();
        world.PointerUp(0, at);
        Step();
    }

    int Played(std::string_view id) const {
        int count = 0;
        for (const auto& effect : audio.PlayedEffects()) count += effect.id == id ? 1 : 0;
        return count;
    }

    FakeServicesProfile language;
    GameData profile;
    engine::RecordingAudio audio;
    engine::RecordingHaptics* haptics = nullptr;
    SoundController* sound = nullptr;
};

}  // namespace game::test
