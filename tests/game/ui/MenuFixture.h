/*
 * Drives the game's world without a window for tests: time moves only when the clock is advanced,
 * and each frame runs the update, layout and deferred-destruction callbacks given to the loop.
 * Tests call Step to let changes take effect, and UseDataBase to swap the profile's levels for
 * small generated ones. The profile is a global instance, so it is reset both before and after a
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/scene/World.h"
#include "game/state/GameData.h"
#include "game/state/LevelsDataBase.h"

namespace game::testing {

// A fresh profile and a world of fixed 1/60 s frames, as the headless game runs.
class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() : loop(clock), world(loop) {
        GameData::ResetInstance();
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .layout = [this] { world.Layout(); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
    }
    // The frame after ClearScene runs the destroyDeferred phase, so pending nodes go while the
    // profile they may read is still there.
    ~MenuFixture() override {
        world.ClearScene();
        Step();
        GameData::ResetInstance();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }

    // The profile's current database: one level per entry of `starAmounts`, all stored locked
    // but the first, each with `questions` questions.
    LevelsDataBase& UseDataBase(std::vector<int> starAmounts, int stars = 0, int questions = 3) {
        LevelsDataBase dataBase;
        dataBase.dataBase = GameData::Instance().currentDataBase;
        dataBase.stars = stars;
        // For example, i = 1 gives level 2, locked, with coinAmount 100 and image level_2.png.
        for (std::size_t i = 0; i < starAmounts.size(); ++i) {
            LevelProgress level;
            level.levelNum = static_cast<int>(i) + 1;
            level.starAmount = starAmounts[i];
            level.coinAmount = 100 * static_cast<int>(i);
            level.levelState = static_cast<int>(i == 0 ? LevelState::progress : LevelState::locked);
            level.imageName = "level_" + std::to_string(i + 1) + ".png";
            for (int q = 0; q < questions; ++q) {
                QuestionProgress question;
                question.imageName = "q_" + std::to_string(i + 1) + "_" + std::to_string(q + 1) + ".png";
                question.answer = "ANSWER";
                question.categoryId = static_cast<int>(CategoryFootball::player);
                level.levels.push_back(question);
            }
            dataBase.levelProgresses.push_back(level);
        }
        // Replaces the whole list, so a reference returned by an earlier call is no longer valid.
        GameData::Instance().levelsDataBase = {dataBase};
        return GameData::Instance().levelsDataBase.front();
    }

    // Order matters: loop is built from clock and world from loop.
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
};

}  // namespace game::testing
