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
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Letter.h"
#include "game/gameplay/WordleGame.h"
#include "game/services/ShareSheet.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

using review::Shot;
using review::Step;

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

using QuestionPick = std::function<bool(const QuestionProgress&)>;

// The gameplay screen opened from the level map on the first question `pick` accepts, then `play`
// on it; the texts under `checked` stay inside the safe area.
Shot OnGameplay(const char* name, QuestionPick pick, std::vector<Step> play = {},
                const char* checked = kScreen.c_str()) {
    std::vector<Step> steps = {{[pick](MainMenuController& menu) {
                                    const auto [level, question] = FindQuestion(pick);
                                    menu.currentLevelIndex = level;
                                    menu.currentCelebIndex = question;
                                    menu.GoToScreen(Screens::gamePlay);
                                },
                                0.5, kScreen}};
    steps.insert(steps.end(), play.begin(), play.end());
    return {name, std::move(steps), {checked}};
}

// The letters of `letters` tapped on the keyboard.
Step TypeStep(std::function<std::u16string()> letters, double seconds) {
    return {[letters](MainMenuController& menu) { Type(menu.GetWorld(), letters()); }, seconds};
}

std::u16string Answer() { return WordleGame::Shared().AnswerArray(); }

// Solved, then on to the finish panel.
const std::vector<Step> kSolve = {
    TypeStep(Answer, 0.5), {[](MainMenuController& menu) { Click(menu.GetWorld(), kScreen + "/Skip"); }, 0.5}};

// Share on the finish panel: the picture as shown goes to the pictures folder, the text and link
// to the clipboard.
void Share(MainMenuController& menu) {
    const std::filesystem::path shared = ShareSheet::PicturePath();
    std::filesystem::remove(shared);
    Click(menu.GetWorld(), kScreen + "/Finish/Share");
    const auto picture = engine::Bitmap::Load(shared);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->Width(), 100);
    if (const auto& clipboard = engine::Application::Current()->GetPlatform().clipboard) {
        const std::string text = clipboard->GetText();
        if (!text.empty()) {
            EXPECT_NE(text.find(Gameplay::Instance->questionProgress->answer), std::string::npos) << text;
            EXPECT_NE(text.find(CloudSettings::Instance().share_link), std::string::npos) << text;
        }
    }
}

TEST(GameplayGallery, EveryStateScreenAndLanguageKeepsItsTextsInsideTheSafeArea) {
    auto oneWord = [](const QuestionProgress& q) {
        return q.keyboardLang == "en" && WordleGame::SplitIndex(q.answer).splitIndex < 0 && q.categoryId == 1;
    };
    auto category = [](int id) { return [id](const QuestionProgress& q) { return q.categoryId == id; }; };
    std::vector<Step> solveAndShare = kSolve;
    solveAndShare.push_back({Share, 0.2});
    Shot shared = OnGameplay("gameplay-shared-solved", oneWord, solveAndShare);
    shared.language = "en";
    const Shot shots[] = {
        OnGameplay("gameplay-one-line", oneWord),
        OnGameplay("gameplay-two-lines",
                   [](const QuestionProgress& q) { return WordleGame::SplitIndex(q.answer).splitIndex >= 0; }),
        OnGameplay("gameplay-jersey", category(9)),
        // On two lines, the longest reach of the paper's band towards the board.
        OnGameplay("gameplay-retro",
                   [](const QuestionProgress& q) {
                       return q.categoryId == 10 && WordleGame::SplitIndex(q.answer).splitIndex >= 0;
                   }),
        // Mid-celebration: the shine over the shirt, its solved picture fading in.
        OnGameplay("gameplay-jersey-solving", category(9), {TypeStep(Answer, 1.0)}),
        // A picture that cannot be found: the frame with its backing and the loader.
        OnGameplay("gameplay-jersey-missing-picture", category(9),
                   {{[](MainMenuController& menu) {
                         Gameplay::Instance->questionProgress->imageName = "q_missing";
                         menu.GoToScreen(Screens::gamePlay);
                     },
                     0.5}}),
        OnGameplay("gameplay-stadium", category(11)),
        // Enlarged, the frame grows with its picture.
        OnGameplay("gameplay-stadium-enlarged", category(11),
                   {{[](MainMenuController& menu) {
                         Click(menu.GetWorld(), kScreen + "/PictureArea/Picture/Stadium/Picture");
                     },
                     0.2}}),
        OnGameplay("gameplay-highlight", category(12)),
        // Its first two letters placed: they stand at the right end of the row.
        OnGameplay("gameplay-hebrew", [](const QuestionProgress& q) { return q.keyboardLang == "he"; },
                   {TypeStep([] { return Answer().substr(0, 2); }, 0)}),
        // No free spin yet: the wheel's countdown (offline here, so its no-internet line) under it.
        OnGameplay("gameplay-wheel-waiting", oneWord,
                   {{[](MainMenuController& menu) {
                         GameData::Instance().isSpinAvailable = false;
                         GameData::Instance().spinAvailableLocalTime =
                             Utilities::GetDateTimeNow().ToUnixTimeSeconds() + 3600;
                         engine::Node& wheel = *menu.GetWorld().Find(kScreen + "/Wheel");
                         wheel.SetActive(false);
                         wheel.SetActive(true);
                     },
                     0.2}}),
        OnGameplay("gameplay-mid-play", oneWord,
                   {TypeStep([] { return Answer().substr(1) + Answer().substr(0, 1); }, 1.2),
                    TypeStep([] { return Answer().substr(0, 2); }, 0)}),
        OnGameplay("gameplay-solved", oneWord, kSolve),
        shared,
        OnGameplay("gameplay-out-of-hearts", oneWord,
                   {{[](MainMenuController& menu) {
                         Gameplay::Instance->questionProgress->lifeNum = 0;
                         Gameplay::Instance->SetLifeUI();
                         Gameplay::Instance->DisableOutOfLifes();
                         TapKey(menu.GetWorld(), Answer().front());
                     },
                     0.5}},
                   "MainScene/PopUps"),
        OnGameplay("gameplay-present", oneWord,
                   {{[](MainMenuController& menu) {
                         MainMenuController::CurrentDataBase()->questionSolved = 5;
                         Type(menu.GetWorld(), Answer());
                     },
                     0.5},
                    {[](MainMenuController& menu) { Click(menu.GetWorld(), kScreen + "/Skip"); }, 2}}),
    };
    // The same draws of chance every shot, and the finger tutorial already seen.
    const auto profile = [] {
        engine::Random::SeedShared(3);
        GameData::Instance().isFingerTutorial = true;
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_gameplay_gallery"), shots,
                           {.profile = profile, .check = [](engine::Application& app, const std::string& where) {
                                ExpectSideButtonsClear(app.GetWorld(), app.GetPlatform().screen.SafeArea(), where);
                            }});
}

}  // namespace
}  // namespace game
