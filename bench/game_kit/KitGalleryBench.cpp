// Frame CPU of the kit's gallery page while 18 coins and a star fly to the top bar's counters and
// a popup opens and closes over it: the widgets and motion every screen is made of.
#include <benchmark/benchmark.h>

#include "bench/game_kit/ScreenFrameBench.h"
#include "engine/scene/Node.h"
#include "game/kit/CoinController.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitGallery.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Utilities.h"
#include "game/state/GameData.h"

namespace {

void BM_KitGalleryFrameWhileCoinsFly(benchmark::State& state) {
    game::GameData profile;
    bench::ScreenFrameBench screen({.build = [&profile](engine::Node& root) {
        game::KitArt::Load(engine::Application::Current()->GetRenderer(), BREVANTA_KIT_ART_DIR);
        game::BuildKitGallery(root, profile);
    }});
    if (!screen.Ready(state)) return;
    engine::Node* source = screen.Require(state, "Safe/Page/Widgets/Buttons/Primary");
    engine::Node* coins = screen.Require(state, "Safe/Page/TopBar/Coins");
    engine::Node* stars = screen.Require(state, "Safe/Page/TopBar/Stars");
    engine::Node* page = screen.Require(state, "Safe/Page");
    if (source == nullptr || coins == nullptr || stars == nullptr || page == nullptr) return;
    int flown = 0;
    screen.Measure(state, [&](int frame) {
        // A reward every two seconds, as a burst of solved questions would pay.
        if (frame % 120 == 0) {
            flown += game::Utilities::Animation(*source, *page, *coins, 18 * 5);
            game::Utilities::StarAnimation(*source, *page, *stars, 1);
        }
        if (frame % 240 == 60) game::OpenKitGalleryPopup();
        if (frame % 240 == 180 && game::PopUpManager::Instance != nullptr) {
            if (game::PopUp* open = game::PopUpManager::Instance->Current()) open->ClosePopUp();
        }
    });
    if (flown == 0) state.SkipWithError("no coin flew");
    state.counters["coins_flown"] = flown;
    game::KitArt::Unload();
}
BENCHMARK(BM_KitGalleryFrameWhileCoinsFly)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
