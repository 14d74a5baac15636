// The gameplay screen as a player meets it, on the packaged content with its pictures and the
// interface art:
// - frame CPU (update, routines, tweens, layout and the draw list; the renderer's own work is
//   measured apart) while a question is solved, its celebration runs and 18 coins fly, again and
//   again; p50 and p99 of the frames;
// - idle CPU with the screen open and the heart timer counting: the frame loop is run the way a
//   window runs it, sleeping until its next wake-up, and the process's CPU time is divided by the
//   wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Letter.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/gameplay/WordleGame.h"
#include "game/images/ImagesData.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Utilities.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace {

using namespace game;

// A headless run holding the main scene's menu, the gameplay screen and the popup layer.
struct Scene {
    Scene() {
        PackagedResources::UseFolder(BREVANTA_BENCH_CONTENT_DIR);
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance());
        GameData::Instance().isFingerTutorial = true;
        engine::ApplicationOptions options;
        options.headless = true;
        options.seed = 1;
        app = std::make_unique<engine::Application>(options);
        ok = app->Initialize();
        if (!ok) return;
        KitArt::Load(app->GetRenderer(), BREVANTA_KIT_ART_DIR);
        pictures = std::make_unique<FolderPictures>(PackagedResources::Folder(), app->GetRenderer(), &app->PictureDecodes());
        ImagesData::Reset();
        ImagesData::UsePackagedPictures(pictures.get());
        ImagesData::InitImagesData();
        app->Scenes().Register(0, [this](engine::Node& sceneRoot) {
            // The run's clock: the time service is down, so hearts count by the device clock.
            helper = &sceneRoot.CreateChild("GameHelper").AddComponent<GameHelper>(
                GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "bench"});
            engine::Node& root = sceneRoot.CreateChild("Main", false);
            root.SetTransform(engine::RectTransform::Stretch());
            auto& menu = root.AddComponent<MainMenuController>();
            for (std::size_t i = 0; i < kScreenCount; ++i)
                menu.gameScreens[i] = i == static_cast<std::size_t>(Screens::gamePlay)
                                          ? &Gameplay::Build(root)
                                          : &root.CreateChild("Screen " + std::to_string(i), false);
            menu.mainCanvas = &root;
            engine::Node& target = root.CreateChild("CoinTarget");
            target.SetTransform(engine::RectTransform::Fixed({1, 0}, {-120, 90}, {80, 80}));
            menu.coinAnimTarget = &target;
            menu.starAnimTarget = &target;
            Gameplay::RegisterPopups(root.CreateChild("PopUps").AddComponent<PopUpManager>());
            root.SetActive(true);
        });
        app->Scenes().Load(0);
        app->Advance(0.1);
        helper->internetState = InternetState::noApiYeaInternet;
    }
    ~Scene() {
        if (app) app->GetWorld().ClearScene();
        ImagesData::UsePackagedPictures(nullptr);
        ImagesData::Reset();
        KitArt::Unload();
    }

    void Open(int level, int question) {
        MainMenuController::instance->currentLevelIndex = level;
        MainMenuController::instance->currentCelebIndex = question;
        MainMenuController::instance->GoToScreen(Screens::gamePlay);
        app->Advance(0.1);
    }
    // Taps the answer's keys; false when a key is missing (the work failed).
    bool Solve() {
        engine::Node* keyboard = app->GetWorld().Find("Main/Gameplay/Keyboard");
        if (keyboard == nullptr) return false;
        for (char16_t letter : WordleGame::Shared().AnswerArray()) {
            bool tapped = false;
            for (std::size_t i = 0; i < keyboard->ChildCount() && !tapped; ++i) {
                auto* key = keyboard->Child(i).GetComponent<Letter>();
                if (key && key->IsKeyBoard() && key->GetLetter() == letter && key->IsInteractable()) {
                    key->OnClick();
                    tapped = true;
                }
            }
            if (!tapped) return false;
        }
        return Gameplay::Instance->questionProgress->isDone;
    }

    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    GameHelper* helper = nullptr;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<FolderPictures> pictures;
    bool ok = false;
};

void BM_GameplayFrameWhileCoinsFlyAndTheCelebrationRuns(benchmark::State& state) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    // With argument 0 every level is open already, so no solve prefetches the next level's
    // pictures: the frames are the celebration's and the coins' alone.
    if (state.range(0) == 0)
        for (LevelProgress& level : GameData::Instance().levelsDataBase.front().levelProgresses)
            level.levelState = static_cast<std::int32_t>(LevelState::progress);
    engine::World& world = scene.app->GetWorld();
    engine::DrawList drawList;
    std::vector<double> frames;
    double slowestOpenMs = 0;
    int frame = 0;
    int question = 0;
    constexpr int kRoundFrames = 180;  // a solve, its celebration and a flight of coins every 3 s
    for (auto _ : state) {
        if (frame % kRoundFrames == 0) {
            // Opening the question (its picture decoded, its board built) is the screen's switch,
            // reported apart: the frames measured are those of the solve that follows.
            const auto openStart = std::chrono::steady_clock::now();
            scene.Open(question / 12, question % 12);
            slowestOpenMs = std::max(
                slowestOpenMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart).count());
            // Every sixth solve brings the present and its chain.
            if (!scene.Solve()) {
                state.SkipWithError("could not solve the question on screen");
                return;
            }
            ++question;
            engine::Node* from = world.Find("Main/Gameplay/Board");
            engine::Node* target = MainMenuController::instance->coinAnimTarget;
            if (from == nullptr ||
                Utilities::Animation(*from, *MainMenuController::instance->mainCanvas, *target, 18) != 18) {
                state.SkipWithError("the coins did not fly");
                return;
            }
        }
        const auto start = std::chrono::steady_clock::now();
        scene.app->Advance(engine::Application::kFixedStep);
        drawList.Clear();
        world.Draw(drawList);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(drawList.Commands().data());
        ++frame;
    }
    state.counters["open_max_ms"] = slowestOpenMs;
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p50_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["solves"] = question;
    }
}
BENCHMARK(BM_GameplayFrameWhileCoinsFlyAndTheCelebrationRuns)
    ->ArgName("locked_levels")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3600)
    ->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_GameplayIdleWithTheHeartTimerCounting(benchmark::State& state) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no renderer");
        return;
    }
    // A question short of hearts: the timer counts down to the next one.
    QuestionProgress& question = GameData::Instance().levelsDataBase.front().levelProgresses[0].levels[0];
    question.lifeNum = 3;
    scene.Open(0, 0);
    scene.app->Advance(1);
    if (!Gameplay::Instance->LifeTimer().isTimerOn) {
        // Without a trusted clock the device clock counts; only "no internet" stops it.
        Gameplay::Instance->LifeTimer().StartLifeTimer();
    }
    engine::FrameLoop& loop = scene.app->Loop();
    const double wallSeconds = 10;
    int wakes = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        double elapsed = 0;
        while (elapsed < wallSeconds) {
            const double now = loop.Time().realtime;
            const double wake = loop.NextWakeUp().value_or(now + 0.5);
            const double wait = std::max(0.0, wake - now);
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            scene.app->Advance(std::max(wait, engine::Application::kFixedStep));
            ++wakes;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        }
        state.counters["cpu_percent_of_core"] = (ProcessCpuSeconds() - cpuStart) / elapsed * 100;
        state.counters["frames_per_second"] = wakes / elapsed;
    }
    state.counters["timer_on"] = Gameplay::Instance->LifeTimer().isTimerOn ? 1 : 0;
}
BENCHMARK(BM_GameplayIdleWithTheHeartTimerCounting)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
