// Frame CPU of the leaderboard while the player scrolls through 1,000 rows and back: rows leave the view and are
// filled again for the players coming in, each with its flag from the packaged pictures, gold names shining. The
// real main scene and leaderboard client, with the server's answers scripted in process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench/game_kit/ScreenFrameBench.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"
#include "game/features/VantoroApi.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/LeaderBoardScroll.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "tests/game/ui/ScriptedLeaderboard.h"

namespace {

constexpr int kRows = 1000;
// About a fast fling: 2,400 canvas units a second.
constexpr float kScrollPerFrame = 40;

void BM_LeaderboardScrollingThrough1000RowsWithFlags(benchmark::State& state) {
    // The profile and settings are process-wide, so they are reset before the packaged content is
    // loaded into them; the fields set below then go on top of that content.
    game::GameData::ResetInstance();
    game::CloudSettings::ResetInstance();
    if (!game::OfflineData::LoadPackagedContent(game::GameData::Instance(), game::CloudSettings::Instance())) {
        state.SkipWithError("the packaged content did not load");
        return;
    }
    game::GameData& profile = game::GameData::Instance();
    profile.isEnterLeaderBoard = true;
    profile.userName = "YOU";
    profile.allTimeId = "A1";
    profile.weekId = "W1";
    profile.monthId = "M1";

    // The server, pictures and http client are declared before the screen, so they are destroyed
    // after it. The scene's components are handed references and pointers to them and must not
    // outlive them.
    game::test::ScriptedLeaderboard server;
    server.rows["getLeaderboardQuiz17"] = game::test::Rows(kRows, kRows / 2);
    server.userResults["getLeaderboardQuiz17"] = kRows / 2;
    std::unique_ptr<game::FolderPictures> pictures;
    std::unique_ptr<engine::FakeHttp> http;
    bench::ScreenFrameBench screen({.build = [&](engine::Node& root) {
        // The build function runs inside the ScreenFrameBench constructor, where screen.App()
        // cannot be used yet, so the application comes from Current().
        engine::Application& app = *engine::Application::Current();
        game::KitArt::Load(app.GetRenderer(), BREVANTA_KIT_ART_DIR);
        pictures = std::make_unique<game::FolderPictures>(game::PackagedResources::Folder(), app.GetRenderer());
        game::ImagesData::UsePackagedPictures(pictures.get());
        game::ImagesData::InitImagesData();
        // The work the fake client hands over is posted to the world's loop queue instead of being
        // run on the spot by this lambda.
        http = std::make_unique<engine::FakeHttp>(
            [&app](std::function<void()> work) { app.GetWorld().Loop().Queue().Post(std::move(work)); });
        http->SetHandler([&server](const engine::FakeHttp::Request& request) { return server.Answer(request); });
        root.AddComponent<game::CanvasAdjust>();
        // The client and the pictures must exist by now, because the services take a reference to
        // one and a pointer to the other.
        root.CreateChild("GameHelper").AddComponent<game::GameHelper>(game::GameHelper::Services{
            .http = *http, .lifecycle = app.GetPlatform().lifecycle, .deviceUdid = "me",
            .probeUrl = "http://probe.test/", .pictures = pictures.get()});
        root.CreateChild("VantoroApi").AddComponent<game::VantoroApi>(*http, "http://leaderboard.test/");
        game::BuildMainScene(root);
    }});
    if (!screen.Ready(state)) return;
    game::MainMenuController::instance->GoToScreen(game::Screens::leaderBoard);
    // Five seconds of application time pass here, outside the measured loop, so that opening the
    // board and loading its rows is not counted as scrolling.
    screen.App().Advance(5);
    game::LeaderBoardScreen* board = game::LeaderBoardScreen::Instance;
    // The null test comes first because the other two read through the pointer. A board with fewer
    // rows would give a cheaper figure, so the count must match exactly.
    if (board == nullptr || board->leaderBoardScroll->ItemCount() != kRows || board->leaderBoardScroll->isHidding) {
        state.SkipWithError("the leaderboard did not show the 1,000 rows");
        return;
    }
    engine::ScrollView& scroll = board->leaderBoardScroll->scrollView;
    float direction = 1;
    int reachedEnd = 0;
    screen.Measure(state, [&](int) {
        // The largest offset puts the end of the content at the bottom of the viewport; it is read
        // again each frame from the current sizes.
        const float max = scroll.ContentSize().y - scroll.ViewportSize().y;
        float next = scroll.Offset().y + direction * kScrollPerFrame;
        // Turns round at either end, but counts just the bottom one. With max 1000 and an offset
        // of 980, next is 1020: the direction becomes -1, reachedEnd grows by one and next is
        // clamped to 1000, so the following frame goes to 960.
        if (next >= max || next <= 0) {
            direction = -direction;
            reachedEnd += next >= max ? 1 : 0;
            next = std::clamp(next, 0.0f, max);
        }
        scroll.SetOffset({0, next});
    });
    // A run that stays short of the bottom has not filled cells for every row, so it is reported
    // as an error and not as a good time.
    if (reachedEnd == 0) state.SkipWithError("the scroll never reached the last row");
    state.counters["rows_built"] = board->leaderBoardScroll->_recyclingListView.CellsCreated();
    state.counters["ends_reached"] = reachedEnd;
    // ImagesData was given a raw pointer, so it is cleared while the pictures still exist; they
    // are destroyed when this function returns.
    game::ImagesData::UsePackagedPictures(nullptr);
    game::ImagesData::Reset();
    game::KitArt::Unload();
}
// 1,000 rows of 152 units at 40 units a frame: about 3,800 frames per pass.
BENCHMARK(BM_LeaderboardScrollingThrough1000RowsWithFlags)->Iterations(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
