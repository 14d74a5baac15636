// The save store on a large profile: 5,000 questions, half of them opened (board
// and keyboard filled). SaveData() and a full load are measured beside a plain
// round trip of the same profile through the JSON library, in one run, so the
// ratio compares like with like on the same machine. The same save into a folder
// in memory, and the text alone, tell the disk's syncs apart from the store's work.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/state/GameData.h"
#include "game/state/ModelJson.h"
#include "game/state/SaveManager.h"
#include "game/state/SaveUtilities.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 100;
constexpr int kQuestionsPerLevel = 50;

void FillLargeProfile(GameData& data) {
    const char* answers[] = {"LIONEL MESSI", "בן-גוריון ג׳", "ЛЕВ ЯШИН", "ホンダ ケイスケ", "THIERRY HENRÍ"};
    const char* langs[] = {"en", "he", "ru", "jp", "fr"};
    LevelsDataBase dataBase;
    dataBase.dataBase = 1;
    dataBase.version = 3;
    for (int l = 0; l < kLevels; ++l) {
        LevelProgress level;
        level.imageName = "level_" + std::to_string(l);
        level.levelNum = l + 1;
        level.order = l;
        level.starAmount = l * 8;
        level.coinAmount = 300;
        for (int q = 0; q < kQuestionsPerLevel; ++q) {
            QuestionProgress question;
            const int n = l * kQuestionsPerLevel + q;
            question.imageName = "question_" + std::to_string(n);
            question.nation = "Argentina";
            question.position = "Forward";
            question.categoryId = 1 + n % 12;
            question.answer = answers[n % 5];
            question.keyboardLang = langs[n % 5];
            question.id = n;
            question.topicId = l;
            if (n % 2 == 0) {
                question.word = std::vector<char16_t>(11, u'\u05D0');
                (*question.word)[3] = 0;
                question.wordColorState = std::vector<ColorLetterState>(11, ColorLetterState::yellow);
                question.letters = std::vector<char16_t>(14, u'Ж');
                question.lettersColorState = std::vector<ColorLetterState>(14, ColorLetterState::disable);
            }
            level.levels.push_back(std::move(question));
        }
        dataBase.levelProgresses.push_back(std::move(level));
    }
    data.levelsDataBase = {std::move(dataBase)};
}

// The profile as one nested JSON tree: what a plain use of the JSON library would
// store. Json is the library's default type or its key-order-keeping one.
template <typename Json>
Json PlainDocument(const GameData& data) {
    Json document = Json::parse(*Utilities::ConvertToJsonString(data.Save(), false));
    document["level_data_base"] = Json::parse(ToJsonText(data.levelsDataBase));
    return document;
}

fs::path MakeFolder(const fs::path& parent) {
    std::string pattern = (parent / "brevanta_bench_XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : parent;
}

class Fixture {
public:
    Fixture() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        folder = MakeFolder(fs::temp_directory_path());
        store = std::make_unique<SaveManager>(folder / "SaveFiles", folder / "private" / "SaveFiles");
        store->Start();
        FillLargeProfile(GameData::Instance());
        store->SaveData();
    }
    ~Fixture() {
        GameData::ResetInstance();
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    std::unique_ptr<SaveManager> store;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// The same save into a folder in memory: what the save costs without the disk's syncs.
class MemoryFolder {
public:
    MemoryFolder() : folder(MakeFolder("/dev/shm")), store(folder / "SaveFiles", folder / "private" / "SaveFiles") {
        store.LoadSave(GameData::Instance());
    }
    ~MemoryFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    SaveManager store;
};

void BM_SaveData(benchmark::State& state) {
    auto& fixture = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(fixture.store->SaveData());
    state.counters["file_bytes"] =
        static_cast<double>(fs::file_size(fixture.store->GetSaveFilePath("game_data")));
}

// The first save of a store, before its buffer has grown: what a save right
// after the start of the game costs.
void BM_FirstSaveOfAStore(benchmark::State& state) {
    auto& fixture = Shared();
    for (auto _ : state) {
        SaveManager fresh(fixture.folder / "SaveFiles", fixture.folder / "private" / "SaveFiles");
        benchmark::DoNotOptimize(fresh.Save(GameData::Instance()));
    }
}

void BM_SaveDataInMemoryFolder(benchmark::State& state) {
    Shared();
    if (!fs::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm on this machine");
        return;
    }
    static MemoryFolder memory;
    for (auto _ : state) benchmark::DoNotOptimize(memory.store.SaveData());
}

// SaveData() without the disk: the record's dictionary and the writer, into a
// fresh string each time or into one kept buffer as the store does.
void BM_SaveTextOnly(benchmark::State& state) {
    const GameData& data = GameData::Instance();
    Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Utilities::ConvertToJsonString(data.Save(), false));
}

void BM_SaveTextIntoKeptBuffer(benchmark::State& state) {
    const GameData& data = GameData::Instance();
    Shared();
    std::string text;
    for (auto _ : state) benchmark::DoNotOptimize(Utilities::ConvertToJsonStringInto(data.Save(), text));
}

void BM_FullLoad(benchmark::State& state) {
    Shared();
    for (auto _ : state) {
        GameData::ResetInstance();
        benchmark::DoNotOptimize(GameData::Instance().levelsDataBase.size());
    }
}

template <typename Json>
void BM_PlainJsonDump(benchmark::State& state) {
    Shared();
    const auto document = PlainDocument<Json>(GameData::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
}

template <typename Json>
void BM_PlainJsonParse(benchmark::State& state) {
    Shared();
    const std::string text = PlainDocument<Json>(GameData::Instance()).dump();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}

template <typename Json>
void BM_PlainJsonRoundTrip(benchmark::State& state) {
    Shared();
    const auto document = PlainDocument<Json>(GameData::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(document.dump()));
}

BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSaveOfAStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDataInMemoryFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTextOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTextIntoKeptBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonDump<nlohmann::json>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonParse<nlohmann::json>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonRoundTrip<nlohmann::json>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJsonRoundTrip<nlohmann::ordered_json>)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
