/*
 * Writes small pictures to a temporary folder, loads them as interface art through a headless
 * renderer and checks the sprites and images that result. The loaded art is shared state outside
 * the fixture, so it is unloaded after each test. Sprites are looked up by file name without the
 * extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/kit/KitArt.h"
#include "tests/game/state/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

class KitArtTest : public ::testing::Test {
protected:
    KitArtTest() : renderer(engine::Renderer::CreateHeadless(64, 64)) {}
    // The body runs before the members are destroyed, so the art is released while its renderer
    // still exists.
    ~KitArtTest() override { KitArt::Unload(); }

    void Picture(const std::filesystem::path& folder, const char* name, int size) {
        std::filesystem::create_directories(folder);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(engine::Bitmap(size, size).SavePng(folder / (std::string(name) + ".png")));
    }

    std::unique_ptr<engine::Renderer> renderer;
    testing::TempFolder temp;
};

TEST_F(KitArtTest, ShapesAreSlicedAtTheirCornersAndPicturesAreNot) {
    ASSERT_NE(renderer, nullptr);
    const auto folder = temp.path / "interface";
    Picture(folder, "card", 64);
    Picture(folder, "coin", 32);
    // A subfolder among the pictures must not upset loading.
    std::filesystem::create_directories(folder / "notes");
    KitArt::Load(*renderer, folder);

    const engine::Sprite card = KitArt::Get(KitArt::card);
    ASSERT_TRUE(card.Valid());
    EXPECT_FLOAT_EQ(card.borderLeft, 30);
    EXPECT_EQ(card.region, (engine::Rect{0, 0, 64, 64}));
    EXPECT_FALSE(KitArt::Get("coin").Sliced());

    engine::Image shape, picture;
    EXPECT_TRUE(KitArt::Apply(shape, KitArt::card));
    EXPECT_EQ(shape.GetType(), engine::Image::Type::Sliced);
    EXPECT_TRUE(KitArt::Apply(picture, "coin"));
    EXPECT_EQ(picture.GetType(), engine::Image::Type::Simple);
    EXPECT_FALSE(KitArt::Apply(picture, "no_such_art"));
}

TEST_F(KitArtTest, AMissingFolderIsLoggedAndForgetsTheArtBefore) {
    ASSERT_NE(renderer, nullptr);
    Picture(temp.path / "first", "coin", 16);
    KitArt::Load(*renderer, temp.path / "first");
    ASSERT_TRUE(KitArt::Get("coin").Valid());
    // Capturing starts after the good load, so the message can only come from the missing folder.
    engine::testing::LogCapture log;
    KitArt::Load(*renderer, temp.path / "missing");
    EXPECT_TRUE(log.Contains("no interface art"));
    EXPECT_FALSE(KitArt::Get("coin").Valid());
}

}  // namespace
}  // namespace game
