// Frame CPU of the level map while the player scrolls through 500 levels and back: cards leave
// the view, are filled again for the levels coming in, and ask the picture cache for their
// pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/game_kit/ScreenFrameBench.h"
#include "engine/scene/Node.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/LevelsScrollRect.h"
#include "game/ui/MainScene.h"

namespace {

constexpr int kLevels = 500;
// About a fast fling: 2,400 canvas units a second.
constexpr float kScrollPerFrame = 40;

// The packaged levels repeated up to `count`, numbered on, in every state a card can show.
void UseLongLevelList(int count) {
    // Works on the current database in place, so it has to run after the packaged content is
    // loaded and before the screen is built.
    game::LevelsDataBase* data = game::Utilities::GetCurrentDataBase();
    // With no packaged level to repeat, the list stays as it was; the modulo below needs a size
    // above zero.
    if (!data || data->levelProgresses.empty()) return;
    // This has to be a copy, since the clear on the next line empties the list the levels are
    // taken from.
    const std::vector<game::LevelProgress> packaged = data->levelProgresses;
    data->levelProgresses.clear();
    for (int i = 0; i < count; ++i) {
        // Wraps round the packaged levels: with 20 of them, i = 20 takes the first one again and
        // the next line numbers it 21.
        game::LevelProgress level = packaged[static_cast<std::size_t>(i) % packaged.size()];
        level.levelNum = i + 1;
        // Levels 1, 2 and 3 become done, progress and locked, then the pattern repeats, so
        // neighbouring cards differ in state.
        level.levelState = static_cast<std::int32_t>(i % 3 == 0   ? game::LevelState::done
                                                     : i % 3 == 1 ? game::LevelState::progress
                                                                  : game::LevelState::locked);
        // Star amounts rise by 7 a level, from 0 on the first to 3493 on level 500.
        level.starAmount = i * 7;
        data->levelProgresses.push_back(level);
    }
}

void BM_LevelMapScrollingThrough500Levels(benchmark::State& state) {
    game::GameData::ResetInstance();
    game::CloudSettings::ResetInstance();
    if (!game::OfflineData::LoadPackagedContent(game::GameData::Instance(), game::CloudSettings::Instance())) {
        state.SkipWithError("the packaged content did not load");
        return;
    }
    UseLongLevelList(kLevels);
    // Declared before the screen so that it is destroyed after it: the scene's images are served
    // from these pictures.
    std::unique_ptr<game::FolderPictures> pictures;
    bench::ScreenFrameBench screen({.build = [&pictures](engine::Node& root) {
        engine::Application& app = *engine::Application::Current();
        game::KitArt::Load(app.GetRenderer(), BREVANTA_KIT_ART_DIR);
        pictures = std::make_unique<game::FolderPictures>(game::PackagedResources::Folder(), app.GetRenderer(),
                                                           &app.PictureDecodes());
        game::ImagesData::UsePackagedPictures(pictures.get());
        game::ImagesData::InitImagesData();
        root.AddComponent<game::CanvasAdjust>();
        game::BuildMainScene(root);
    }});
    if (!screen.Ready(state)) return;
    game::LevelsScrollRect* list = game::LevelsScrollRect::Instance;
    // Guards against measuring a short list: if UseLongLevelList changed nothing, the count would
    // normally differ from kLevels and the benchmark stops here.
    if (list == nullptr || list->ItemCount() != kLevels) {
        state.SkipWithError("the level map did not show the long list");
        return;
    }
    engine::ScrollView& scroll = list->scrollView;
    float direction = 1;
    int reachedEnd = 0;
    screen.Measure(state, [&](int) {
        const float max = scroll.ContentSize().y - scroll.ViewportSize().y;
        float next = scroll.Offset().y + direction * kScrollPerFrame;
        // Reverses at both ends and clamps, so the offset stays within the content. With max 100
        // the offsets run 40, 80, 100, 60, 20, 0 and then 40 again; reachedEnd grows at 100 but
        // not at 0.
        if (next >= max || next <= 0) {
            direction = -direction;
            reachedEnd += next >= max ? 1 : 0;
            next = std::clamp(next, 0.0f, max);
        }
        scroll.SetOffset({0, next});
    });
    // Without a full pass down, the later levels would not have been shown, and the figures would
    // describe a smaller job.
    if (reachedEnd == 0) state.SkipWithError("the scroll never reached the last level");
    // Cells are reused as cards leave the view, so this counter shows how many had to be created
    // for the 500 levels.
    state.counters["cards_built"] = list->recyclingList.CellsCreated();
    state.counters["ends_reached"] = reachedEnd;
    // The raw pointer held by ImagesData is dropped before the pictures are destroyed at the end
    // of the function.
    game::ImagesData::UsePackagedPictures(nullptr);
    game::ImagesData::Reset();
    game::KitArt::Unload();
}
// 500 cards of 328 units at 40 units a frame: about 4,100 frames per pass.
BENCHMARK(BM_LevelMapScrollingThrough500Levels)->Iterations(8400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
