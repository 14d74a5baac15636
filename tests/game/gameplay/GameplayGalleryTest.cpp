// Draws the gameplay screen in the states a player meets (a one-line and a two-line board, a
// Hebrew board, the shirt, retro, stadium and highlight frames, mid-play, solved, out of hearts,
// the present) on the three reference screens in English, Hebrew and Arabic, and saves a picture
// of each for a reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary
// folder). Fails when a text a player must read leaves the safe area, when the picture's frame
// reaches the tiles, or when a side button covers the frame, the board, the keyboard, the bottom
// bar or the hearts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Letter.h"
#include "game/gameplay/WordleGame.h"
#include "game/images/ImagesData.h"
#include "game/kit/KitBoot.h"
#include "game/ui/MainScene.h"
#include "game/kit/KitArt.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/kit/PopUpManager.h"
#include "game/services/Languagecontroller.h"
#include "game/services/ShareSheet.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The gameplay screen's place in the main scene.
const std::string kScreen = "MainScene/Safe/Screens/Gameplay";

// The first question of the current database that `pick` accepts, as (level, question).
std::pair<int, int> FindQuestion(const std::function<bool(const QuestionProgress&)>& pick) {
    const auto& levels = GameData::Instance().levelsDataBase.front().levelProgresses;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t q = 0; q < levels[l].levels.size(); ++q)
            if (pick(levels[l].levels[q])) return {static_cast<int>(l), static_cast<int>(q)};
    ADD_FAILURE() << "no such question in the packaged content";
    return {0, 0};
}

bool TapKey(engine::World& world, char16_t letter) {
    engine::Node* keyboard = world.Find(kScreen + "/Keyboard");
    if (keyboard == nullptr) return false;
    for (std::size_t i = 0; i < keyboard->ChildCount(); ++i) {
        auto* key = keyboard->Child(i).GetComponent<Letter>();
        if (key && key->IsKeyBoard() && key->GetLetter() == letter && key->IsInteractable()) {
            key->OnClick();
            return true;
        }
    }
    return false;
}

void Type(engine::World& world, const std::u16string& letters) {
    for (char16_t c : letters) TapKey(world, c);
}

void Click(engine::World& world, const std::string& path) {
    engine::Node* node = world.Find(path);
    ASSERT_NE(node, nullptr) << path;
    node->GetComponent<engine::Button>()->Click();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// The art of the frame on show (it may reach past the picture's square) keeps clear of the tiles,
// and the shown side buttons keep clear of the art, the board, the keyboard, the bottom bar and the
// hearts, and inside the safe area.
void ExpectSideButtonsClear(engine::World& world, const engine::Rect& safe, const std::string& where) {
    std::vector<const engine::Node*> covered;
    for (const char* path : {"/Board", "/Keyboard", "/BottomBar", "/Hearts"}) covered.push_back(world.Find(kScreen + path));
    for (const char* frame : {"Portrait/Shield", "Jersey/Art", "Retro/Art", "Stadium/Art"}) {
        const engine::Node* art = world.Find(kScreen + "/PictureArea/Picture/" + frame);
        if (art == nullptr || !art->ActiveInHierarchy()) continue;
        covered.push_back(art);
        // The layout's idea of the drawing's shape is the drawing's: else its window misses the picture.
        if (const auto* image = art->GetComponent<engine::Image>(); image && image->GetSprite().Valid()) {
            const engine::Rect box = art->WorldBounds();
            const engine::Rect drawn = image->GetSprite().region;
            EXPECT_NEAR(box.width / box.height, drawn.width / drawn.height, 0.01) << where << " " << frame;
        }
        for (const char* line : {"/Board/Line 1", "/Board/Line 2"}) {
            const engine::Node& tiles = *world.Find(kScreen + line);
            for (std::size_t t = 0; t < tiles.ChildCount(); ++t) {
                EXPECT_FALSE(Overlap(art->WorldBounds(), tiles.Child(t).WorldBounds()))
                    << where << " " << frame << " covers " << tiles.Child(t).Path();
            }
        }
    }
    for (const char* side : {"/Wheel", "/WatchVideo"}) {
        const engine::Node* button = world.Find(kScreen + side);
        ASSERT_NE(button, nullptr) << where << side;
        if (!button->ActiveInHierarchy()) continue;
        const engine::Rect box = button->WorldBounds();
        EXPECT_TRUE(box.x >= safe.x && box.Right() <= safe.Right() && box.y >= safe.y && box.Bottom() <= safe.Bottom())
            << where << side << " leaves the safe area";
        for (const engine::Node* node : covered) {
            ASSERT_NE(node, nullptr) << where;
            if (node->ActiveInHierarchy()) {
                EXPECT_FALSE(Overlap(box, node->WorldBounds())) << where << side << " covers " << node->Path();
            }
        }
    }
}

struct State {
    const char* name;
    std::function<bool(const QuestionProgress&)> question;
    // Runs on the opened screen before the picture is taken.
    std::function<void(engine::Application&)> play;
    std::string checkedPath = kScreen;
};

TEST(GameplayGallery, EveryStateScreenAndLanguageKeepsItsTextsInsideTheSafeArea) {
    const fs::path folder = review::GalleryFolder("brevanta_gameplay_gallery");
    fs::create_directories(folder);
    PackagedResources::UseFolder(BREVANTA_TEST_CONTENT_DIR);
    test::FakeServicesProfile language;
    auto oneWord = [](const QuestionProgress& q) {
        return q.keyboardLang == "en" && WordleGame::SplitIndex(q.answer).splitIndex < 0 && q.categoryId == 1;
    };
    const State states[] = {
        {"one-line", oneWord, {}},
        {"two-lines", [](const QuestionProgress& q) { return WordleGame::SplitIndex(q.answer).splitIndex >= 0; }, {}},
        {"jersey", [](const QuestionProgress& q) { return q.categoryId == 9; }, {}},
        // On two lines, the longest reach of the paper's band towards the board.
        {"retro", [](const QuestionProgress& q) { return q.categoryId == 10 && WordleGame::SplitIndex(q.answer).splitIndex >= 0; }, {}},
        // Mid-celebration: the shine over the shirt, its solved picture fading in.
        {"jersey-solving", [](const QuestionProgress& q) { return q.categoryId == 9; },
         [](engine::Application& app) {
             Type(app.GetWorld(), WordleGame::Shared().AnswerArray());
             app.Advance(1.0);
         }},
        // A picture that cannot be found: the frame with its backing and the loader.
        {"jersey-missing-picture", [](const QuestionProgress& q) { return q.categoryId == 9; },
         [](engine::Application& app) {
             Gameplay::Instance->questionProgress->imageName = "q_missing";
             MainMenuController::instance->GoToScreen(Screens::gamePlay);
             app.Advance(0.5);
         }},
        {"stadium", [](const QuestionProgress& q) { return q.categoryId == 11; }, {}},
        // Enlarged, the frame grows with its picture.
        {"stadium-enlarged", [](const QuestionProgress& q) { return q.categoryId == 11; },
         [](engine::Application& app) {
             Click(app.GetWorld(), kScreen + "/PictureArea/Picture/Stadium/Picture");
             app.Advance(0.2);
         }},
        {"highlight", [](const QuestionProgress& q) { return q.categoryId == 12; }, {}},
        // Its first two letters placed: they stand at the right end of the row.
        {"hebrew", [](const QuestionProgress& q) { return q.keyboardLang == "he"; },
         [](engine::Application& app) { Type(app.GetWorld(), WordleGame::Shared().AnswerArray().substr(0, 2)); }},
        // No free spin yet: the wheel's countdown (offline here, so its no-internet line) under it.
        {"wheel-waiting", oneWord,
         [](engine::Application& app) {
             GameData::Instance().isSpinAvailable = false;
             GameData::Instance().spinAvailableLocalTime = Utilities::GetDateTimeNow().ToUnixTimeSeconds() + 3600;
             engine::Node& wheel = *app.GetWorld().Find(kScreen + "/Wheel");
             wheel.SetActive(false);
             wheel.SetActive(true);
             app.Advance(0.2);
         }},
        {"mid-play", oneWord,
         [](engine::Application& app) {
             const std::u16string answer = WordleGame::Shared().AnswerArray();
             Type(app.GetWorld(), answer.substr(1) + answer.substr(0, 1));
             app.Advance(1.2);
             Type(app.GetWorld(), answer.substr(0, 2));
         }},
        {"solved", oneWord,
         [](engine::Application& app) {
             Type(app.GetWorld(), WordleGame::Shared().AnswerArray());
             app.Advance(0.5);
             Click(app.GetWorld(), kScreen + "/Skip");
             app.Advance(0.5);
         }},
        {"out-of-hearts", oneWord,
         [](engine::Application& app) {
             Gameplay::Instance->questionProgress->lifeNum = 0;
             Gameplay::Instance->SetLifeUI();
             Gameplay::Instance->DisableOutOfLifes();
             TapKey(app.GetWorld(), WordleGame::Shared().AnswerArray().front());
             app.Advance(0.5);
         },
         std::string("MainScene/PopUps")},
        {"present", oneWord,
         [](engine::Application& app) {
             MainMenuController::CurrentDataBase()->questionSolved = 5;
             Type(app.GetWorld(), WordleGame::Shared().AnswerArray());
             app.Advance(0.5);
             Click(app.GetWorld(), kScreen + "/Skip");
             app.Advance(2);
         }},
    };
    for (const review::ScreenCase& screen : review::kScreens) {
        for (const auto& lang : review::kLanguages) {
            for (const State& state : states) {
                const std::string where = std::string(state.name) + "-" + screen.name + "-" + lang.code;
                language.language = lang.slot;
                GameData::ResetInstance();
                CloudSettings::ResetInstance();
                engine::Random::SeedShared(3);
                GameData::Instance().currentLanguage = lang.slot;
                ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
                GameData::Instance().isFingerTutorial = true;
                engine::ApplicationOptions options;
                options.headless = true;
                options.headlessSize = screen.size;
                options.platform.safeArea = screen.insets;
                options.platform.dataDir = folder / "data";
                engine::Application app(options);
                ASSERT_TRUE(app.Initialize()) << where;
                FolderPictures pictures(PackagedResources::Folder(), app.GetRenderer());
                ImagesData::Reset();
                ImagesData::UsePackagedPictures(&pictures);
                ImagesData::InitImagesData();
                const auto [level, question] = FindQuestion(state.question);
                app.Scenes().Register(0, [&](engine::Node& sceneRoot) {
                    BootKit(app, sceneRoot.CreateChild("Managers"), GameData::Instance(), BREVANTA_TEST_CONTENT_DIR);
                    BuildMainScene(sceneRoot);
                    MainMenuController::instance->currentLevelIndex = level;
                    MainMenuController::instance->currentCelebIndex = question;
                });
                app.Scenes().Load(0);
                app.Advance(0.1);
                MainMenuController::instance->GoToScreen(Screens::gamePlay);
                app.Advance(0.5);
                if (state.play) state.play(app);
                EXPECT_TRUE(app.Screenshot(folder / ("gameplay-" + where + ".png"))) << where;
                if (std::string(state.name) == "solved" && lang.slot == 0) {
                    // Share: the picture as shown goes to the pictures folder, the text and link to
                    // the clipboard.
                    const fs::path shared = ShareSheet::PicturePath();
                    fs::remove(shared);
                    Click(app.GetWorld(), kScreen + "/Finish/Share");
                    const auto picture = engine::Bitmap::Load(shared);
                    ASSERT_TRUE(picture.has_value()) << where;
                    EXPECT_GT(picture->Width(), 100) << where;
                    if (const auto& clipboard = app.GetPlatform().clipboard) {
                        const std::string text = clipboard->GetText();
                        if (!text.empty()) {
                            EXPECT_NE(text.find(Gameplay::Instance->questionProgress->answer), std::string::npos) << text;
                            EXPECT_NE(text.find(CloudSettings::Instance().share_link), std::string::npos) << text;
                        }
                    }
                    app.Advance(0.2);
                    EXPECT_TRUE(app.Screenshot(folder / ("gameplay-shared-" + where + ".png"))) << where;
                }
                engine::Node* checked = app.GetWorld().Find(state.checkedPath);
                ASSERT_NE(checked, nullptr) << where;
                review::ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                ExpectSideButtonsClear(app.GetWorld(), app.GetPlatform().screen.SafeArea(), where);
                app.GetWorld().ClearScene();
                app.Advance(0.1);
                ImagesData::UsePackagedPictures(nullptr);
                ImagesData::Reset();
                KitArt::Unload();
            }
        }
    }
    GameData::ResetInstance();
    CloudSettings::ResetInstance();
}

}  // namespace
}  // namespace game
