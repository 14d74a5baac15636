// What a player waits for at start: a newer content document of 10,000 questions read and merged into a
// profile with 5,000 questions of progress, and a 512 × 512 picture from the disk cache to a
// texture on its widget (read, decode, upload, shown).

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/images/ImagesData.h"
#include "game/startup/ContentMerge.h"
#include "game/startup/RunServices.h"
#include "game/state/OutsideJson.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fixes the sizes quoted below: 200 levels of 25 questions make 5,000, and of 50 make 10,000.
constexpr int kLevels = 200;

// Levels of 25 questions (`questionsEach` per level in the document), ids level × 1000 + n.
json Document(int questionsEach) {
    // Each inner pair starts with a string, so the library reads this list as an object with two
    // empty arrays, not as an array of arrays.
    json document = {{"levels", json::array()}, {"questions_list", json::array()}};
    for (int l = 1; l <= kLevels; ++l) {
        document["levels"].push_back({{"id", l}, {"levelNum", l}, {"topicId", 1}, {"order", l}, {"categoryId", 1},
                                      {"image", "level_" + std::to_string(l) + ".png"}, {"isVIP", false},
                                      {"isSpecialLevel", false}, {"minVersion", "1.0.0"}});
        for (int n = 1; n <= questionsEach; ++n)
            document["questions_list"].push_back(
                {{"levelNum", l}, {"topicId", 1}, {"id", l * 1000 + n},
                 {"answerTxt", n % 7 == 0 ? "CHANGED NAME " + std::to_string(n) : "PLAYER NAME " + std::to_string(n)},
                 {"image", "q_" + std::to_string(l * 1000 + n) + ".png"}, {"keyboard", "en"}, {"categoryId", 1},
                 {"nation", "Brazil"}, {"position", "Forward"}});
    }
    return document;
}

// Only the parse and the merge are meant to be timed: the saved profile and the newer text are
// prepared once before the loop. Ids depend on level and n alone, so Document(25) is a subset of
// Document(50): 3025 is in both, 3026 only in the newer one.
void MergeNewerContentIntoProgress(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const ContentRules rules = ContentRules::ForBuild();
    LevelsDataBase saved;
    ContentMerge::FirstFill(saved, Document(25), 1, rules);  // 5,000 questions
    for (auto& level : saved.levelProgresses)
        for (auto& question : level.levels) {
            // Level × 1000 is even, so n decides: 12 of each level's 25 questions count as done.
            question.isDone = question.id % 2 == 0;
            question.word = std::vector<char16_t>(11, u'A');
            question.letters = std::vector<char16_t>(16, u'B');
        }
    // As the server sends it: text, read with the depth check, then merged.
    const std::string newer = Document(50).dump();  // 10,000 questions
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration merges into a fresh copy, since a second merge into the same data would
        // find the new questions already there. The copy is made with the clock paused, but its
        // destruction at the end of the body is timed.
        LevelsDataBase data = saved;
        state.ResumeTiming();
        const auto document = OutsideJson::Parse(newer, "the content document");
        if (!document || !ContentMerge::UpdateMerge(data, *document, 2, rules)) state.SkipWithError("the merge failed");
        benchmark::DoNotOptimize(data);
    }
    state.counters["document_bytes"] = static_cast<double>(newer.size());
}
BENCHMARK(MergeNewerContentIntoProgress)->Unit(benchmark::kMillisecond);

// Each iteration asks for the same file and runs frames until the widget shows it. The manual
// clock moves only when the loop advances it, so waiting for a frame costs no real sleep.
void DiskCacheHitToTexture(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // The process id keeps two runs at the same time from sharing, and at the end deleting, one
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("brevanta-bench-pictures-" + std::to_string(getpid()));
    fs::create_directories(folder);
    engine::Bitmap picture(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            std::uint8_t* p = picture.Data() + (static_cast<std::size_t>(y) * 512 + x) * 4;
            // The product is taken before the XOR and the cast keeps the low eight bits: x = 40, y
            // = 3 gives 280 ^ 3 = 283, stored as 27.
            p[0] = static_cast<std::uint8_t>(x * 7 ^ y);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    picture.SavePng(folder / "q_bench.png");

    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    engine::World world(loop);
    loop.MakeCurrent();
    // Both callbacks hold world by reference, so no frame may run once world is gone.
    loop.SetPhases({.update = [&](double dt) { world.Update(dt); }, .destroyDeferred = [&] { world.DestroyPending(); }});
    auto renderer = engine::Renderer::CreateHeadless(64, 64);
    // RunServices keeps a raw pointer to a renderer owned by this function, which is why the
    // services are reset before returning.
    RunServices::Current().renderer = renderer.get();
    RunServices::Current().pictureCache = folder;
    engine::Node& holder = world.SceneRoot().CreateChild("Holder");
    auto& image = holder.CreateChild("Picture").AddComponent<engine::Image>(engine::Color::White());

    for (auto _ : state) {
        ImagesData::Reset();
        // Without clearing the sprite, the one from the previous iteration would still be valid
        // and the wait below would end at once.
        image.SetSprite({});
        ImagesData::GetImage("q_bench.png", &image, nullptr);
        int frames = 0;
        // At most ten frames run. A picture that arrives in the tenth is still accepted, because
        // validity is tested again after the loop.
        while (!image.GetSprite().Valid() && frames++ < 10) {
            clock.Advance(1.0 / 60);
            loop.RunFrame();
        }
        if (!image.GetSprite().Valid()) state.SkipWithError("the cached picture was not shown");
        state.PauseTiming();
        // Each iteration uploads a new texture, so the old one is released here, off the clock, to
        // keep them from piling up.
        renderer->DestroyTexture(image.GetSprite().texture);
        state.ResumeTiming();
    }
    // The scene goes first, while the renderer and services still exist; after this line the image
    // reference must not be used.
    world.ClearScene();
    ImagesData::Reset();
    RunServices::Current() = RunServices{};
    fs::remove_all(folder);
}
BENCHMARK(DiskCacheHitToTexture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
