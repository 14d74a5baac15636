/*
 * Checks which picture paths are accepted below a folder and how loads are answered through a
 * decoder. A real PNG is written to disk, the decoder posts its work to the frame loop, and
 * stepping that loop by hand delivers the answers. The loop, the renderer and the decoder are
 * declared before the pictures that use them, so they are destroyed after them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "game/startup/FolderPictures.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

TEST(FolderPictures, RefusesPathsThatLeaveTheFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"flags/PT", true},          {"FootballFlags/Côte d'Ivoire", true}, {"FootballFlags/Bosnia-Herzegovina", true},
        {"flags/../../etc/passwd", false}, {"flags/..", false},            {"/etc/passwd", false},
        {"flags//PT", false},        {"flags/./PT", false},                  {"flags/P\\T", false},
        {"flags/P\nT", false},       {"", false},                            {"flags/", false},
    };
    // Spaces, accents, apostrophes and hyphens inside a name pass. Empty, "." and ".." parts, a
    // leading or trailing slash, backslashes and line breaks are refused.
    for (const auto& c : cases) EXPECT_EQ(FolderPictures::IsSafePath(c.path), c.safe) << c.path;
}

// Loads answered later, on the main thread: with the decoder, one decode and one texture however
// many ask for the same picture at once.
TEST(FolderPictures, LoadsThroughTheDecoderAreSharedAndAnsweredOnTheMainThread) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path / "flags");
    ASSERT_TRUE(engine::Bitmap(6, 4).SavePng(folder.path / "flags" / "PT.png"));
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    loop.MakeCurrent();
    auto renderer = engine::Renderer::CreateHeadless(16, 16);
    engine::PictureDecodeQueue decodes([&loop](std::function<void()> work) { loop.Queue().Post(std::move(work)); });
    FolderPictures pictures(folder.path, *renderer, &decodes);

    std::vector<std::optional<engine::Sprite>> answers;
    auto collect = [&answers](std::optional<engine::Sprite> sprite) { answers.push_back(sprite); };
    const std::size_t texturesBefore = renderer->TextureCount();
    pictures.LoadAsync("flags/PT", collect);
    pictures.LoadAsync("flags/PT", collect);
    pictures.LoadAsync("flags/XX", collect);
    pictures.LoadAsync("../flags/PT", collect);
    EXPECT_TRUE(answers.empty());  // never inside the call
    // Decoding takes real time, which the sleep provides; the manual clock only moves the frames.
    // The limit of 1000 rounds makes a lost answer fail the size check below instead of hanging
    // the test.
    for (int i = 0; i < 1000 && answers.size() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        clock.Advance(1.0 / 60);
        loop.RunFrame();
    }
    ASSERT_EQ(answers.size(), 4u);
    int found = 0;
    // Equal handles fall together in the set, so a size of 1 means that both loads got the same
    // texture.
    std::set<engine::TextureHandle> textures;
    for (const auto& answer : answers) {
        if (!answer) continue;
        ++found;
        EXPECT_EQ(answer->region.width, 6);
        textures.insert(answer->texture);
    }
    EXPECT_EQ(found, 2);  // the missing and the refused picture answer nothing
    EXPECT_EQ(textures.size(), 1u);
    EXPECT_EQ(renderer->TextureCount(), texturesBefore + 1);
    // Kept: a later load answers from memory.
    ASSERT_TRUE(pictures.Load("flags/PT"));
    EXPECT_EQ(renderer->TextureCount(), texturesBefore + 1);
}

}  // namespace
}  // namespace game
