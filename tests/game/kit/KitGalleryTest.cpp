// Draws the kit's gallery page, with a popup open, on the three reference screens in English,
// Hebrew and Arabic, and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or
// a folder under the system's temporary folder). The test fails when something a player must see
// leaves the safe area or a label cannot fit its text.
#include <gtest/gtest.h>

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
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(KitGallery, EveryScreenAndLanguageKeepsTheKitInsideTheSafeArea) {
    const fs::path folder = review::GalleryFolder("brevanta_kit_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    for (const review::ScreenCase& screen : review::kScreens) {
        for (const auto& lang : review::kLanguages) {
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
            review::ExpectTextsInside(*page, app.GetPlatform().screen.SafeArea(), where);

            OpenKitGalleryPopup();
            app.Advance(0.4);
            EXPECT_TRUE(app.Screenshot(folder / ("kit-popup-" + where + ".png"))) << where;
            engine::Node* popup = app.GetWorld().Find("PopUps/sample");
            ASSERT_NE(popup, nullptr) << where;
            review::ExpectTextsInside(*popup, app.GetPlatform().screen.SafeArea(), where);
            KitArt::Unload();
        }
    }
}

}  // namespace
}  // namespace game
