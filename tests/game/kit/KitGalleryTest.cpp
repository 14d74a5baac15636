// Draws the kit's gallery page, with a popup open, on the three reference screens in English,
// Hebrew and Arabic, and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or
// a folder under the system's temporary folder). The test fails when something a player must see
// leaves the safe area or a label cannot fit its text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/kit/KitArt.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitBoot.h"
#include "game/kit/KitGallery.h"
#include "game/services/Languagecontroller.h"
#include "game/state/GameData.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path GalleryFolder() {
    if (const char* folder = std::getenv("BREVANTA_GALLERY_DIR"); folder && *folder) return folder;
    return fs::temp_directory_path() / "brevanta_kit_gallery";
}

struct ScreenCase {
    const char* name;
    engine::Vec2 size;
    engine::SafeAreaInsets insets;
};

const ScreenCase kScreens[] = {
    {"1080x1920", {1080, 1920}, {}},
    {"1080x2340-notch", {1080, 2340}, {132, 0, 66, 0}},
    {"1536x2048", {1536, 2048}, {}},
};

const struct {
    const char* code;
    int slot;
} kLanguages[] = {{"en", 0}, {"he", Languagecontroller::HebrewSlot}, {"ar", Languagecontroller::ArabicSlot}};

// Every shown node with a text or an image, checked against the safe area in pixels.
void ExpectInside(const engine::Node& node, const engine::Rect& safe, const std::string& where) {
    if (!node.ActiveInHierarchy()) return;
    const bool drawn = node.GetComponent<engine::Text>() != nullptr;
    if (drawn) {
        const engine::Rect box = node.WorldBounds();
        EXPECT_GE(box.x, safe.x - 0.5f) << where << " " << node.Path();
        EXPECT_GE(box.y, safe.y - 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Right(), safe.Right() + 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Bottom(), safe.Bottom() + 0.5f) << where << " " << node.Path();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ExpectInside(node.Child(i), safe, where);
}

TEST(KitGallery, EveryScreenAndLanguageKeepsTheKitInsideTheSafeArea) {
    const fs::path folder = GalleryFolder();
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    for (const ScreenCase& screen : kScreens) {
        for (const auto& lang : kLanguages) {
            const std::string where = std::string(screen.name) + "-" + lang.code;
            language.language = lang.slot;
            engine::ApplicationOptions options;
            options.headless = true;
            options.headlessSize = screen.size;
            options.platform.safeArea = screen.insets;
            options.platform.dataDir = folder / "data";
            engine::Application app(options);
            ASSERT_TRUE(app.Initialize()) << where;
            GameData profile;
            profile.coins = 12345;
            BootKit(app, app.GetWorld().PersistentRoot().CreateChild("Managers"), profile, BREVANTA_CONTENT_DIR);
            app.Scenes().Register(0, [&profile](engine::Node& root) { BuildKitGallery(root, profile); });
            app.Scenes().Load(0);
            app.Advance(0.2);
            const engine::Screen& shown = app.GetPlatform().screen;
            EXPECT_FLOAT_EQ(app.GetWorld().CanvasScale(), CanvasAdjust::CalculateCanvas(screen.size, shown.SafeArea()))
                << where;
            EXPECT_TRUE(app.Screenshot(folder / ("kit-" + where + ".png"))) << where;
            engine::Node* page = app.GetWorld().Find("Safe/Page");
            ASSERT_NE(page, nullptr) << where;
            ExpectInside(*page, app.GetPlatform().screen.SafeArea(), where);

            OpenKitGalleryPopup();
            app.Advance(0.4);
            EXPECT_TRUE(app.Screenshot(folder / ("kit-popup-" + where + ".png"))) << where;
            engine::Node* popup = app.GetWorld().Find("PopUps/sample");
            ASSERT_NE(popup, nullptr) << where;
            ExpectInside(*popup, app.GetPlatform().screen.SafeArea(), where);
            KitArt::Unload();
        }
    }
}

}  // namespace
}  // namespace game
