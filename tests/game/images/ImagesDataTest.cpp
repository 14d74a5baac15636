/*
 * Checks how pictures are found, shown and cached: the package is asked first, then the disk
 * cache, then the picture host. ImagesData works through its requests in a queue as frames run, so
 * a test asks for a picture, runs frames, answers the fake host and runs frames again. ImagesData
 * and RunServices are shared state outside the fixture; the constructor points them at the
 * fixture's members and the destructor clears them. The second fixture repeats the main paths with
 * decoding on a worker thread, where waiting takes real time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ManualClock.h"
#include "engine/platform/FakeHttp.h"
#include "engine/platform/FileWriteQueue.h"
#include "engine/platform/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/images/ImagesData.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/RunServices.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Encodes by saving to the scratch file and reading it back. A failed read gives an empty string,
// which no test could decode.
std::string PngBytes(int width, int height, const fs::path& scratch) {
    engine::Bitmap picture(width, height);
    picture.SavePng(scratch);
    return engine::files::ReadAll(scratch).value_or("");
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes exact on each platform. The temporary stream closes at the end
    // of the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The cache over a packaged folder, a disk cache and a picture host the test answers, with a
// headless renderer to decode into and fixed frames.
class ImagesDataTest : public testing::StartupFixture {
protected:
    ImagesDataTest()
        : loop(clock), world(loop), renderer(engine::Renderer::CreateHeadless(64, 64)),
          http([this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }),
          writes([this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }),
          packaged(folder.path / "package", *renderer) {
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        // The services are reached through shared state, so the pointers set here are valid only
        // as long as this fixture lives.
        RunServices& run = RunServices::Current();
        run.http = &http;
        run.renderer = renderer.get();
        run.fileWrites = &writes;
        run.pictureCache = cache;
        // Clears sprites and requests left by an earlier test before the package is set and the
        // cache initialised.
        ImagesData::Reset();
        ImagesData::UsePackagedPictures(&packaged);
        ImagesData::InitImagesData();
        // AnswerHost expects this same prefix in each requested URL.
        CloudSettings::Instance().imageBaseUrl = "http://host.test/images/";
        png = PngBytes(20, 10, folder.path / "scratch.png");
        screen = &world.SceneRoot().CreateChild("Screen");
    }
    ~ImagesDataTest() override {
        // The nodes go first, then the requests that may refer to them, and last the services that
        // point at members about to be destroyed.
        world.ClearScene();
        world.DestroyPending();
        ImagesData::Reset();
        RunServices::Current() = RunServices{};
    }

    struct Target {
        engine::Image* image;
        engine::Node* spinner;
    };
    Target MakeTarget(const std::string& name) {
        engine::Node& holder = screen->CreateChild(name);
        // The picture starts hidden and the spinner visible, the state of a widget still waiting.
        // Shown looks for the reverse.
        engine::Node& picture = holder.CreateChild("Picture", false);
        engine::Node& spinner = holder.CreateChild("Spinner");
        return {&picture.AddComponent<engine::Image>(engine::Color::White()), &spinner};
    }
    void Frames(int count = 4) {
        for (int i = 0; i < count; ++i) {
            // The manual clock moves only here, so animation timing is the same on each run and
            // does not depend on the machine.
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }
    // Lets the disk writer finish and hands its results on.
    void Settle() {
        // The writer works in real time, so the loop sleeps between frames and tries at most 200
        // times. If the condition never comes true it simply goes on, and the checks after it
        // fail.
        for (int i = 0; i < 200 && !writesDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        Frames(3);
    }
    // Tests replace this with the file they wait for. With the default, Settle just runs three
    // frames.
    std::function<bool()> writesDone = [] { return true; };
    bool Shown(const Target& target) const {
        // All three must hold: a visible picture without a valid sprite, or with the spinner still
        // turning, does not count.
        return target.image->GetNode().ActiveSelf() && !target.spinner->ActiveSelf() && target.image->GetSprite().Valid();
    }
    void AnswerHost(std::string name, engine::HttpResult result) {
        // Needs a request that is already waiting, so run frames before calling. It answers the
        // next one waiting, and the URL check therefore also fixes the order of requests.
        const auto* request = http.NextWaiting();
        ASSERT_NE(request, nullptr) << name;
        EXPECT_EQ(request->url, "http://host.test/images/" + name);
        http.AnswerNext(std::move(result));
    }

    testing::TempFolder folder;
    // Built from folder, which must be declared before it. The same holds for the loop, which
    // needs the clock, and for packaged, which needs folder and renderer.
    fs::path cache = folder.path / "SaveFiles";
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    std::unique_ptr<engine::Renderer> renderer;
    // Finished work is posted to the loop's queue, so an answer takes effect when a later frame
    // runs and not inside AnswerNext. The write queue below hands back its results the same way.
    engine::FakeHttp http;
    engine::FileWriteQueue writes;
    FolderPictures packaged;
    std::string png;
    engine::Node* screen = nullptr;
};

TEST_F(ImagesDataTest, PackagedPicturesComeFirstAndAreKept) {
    WriteFile(folder.path / "package" / "Images" / "level_01.png", png);
    // A cached file of the same name that cannot be decoded: if the disk were asked first, the
    // picture would not appear.
    WriteFile(cache / "level_01.png", "not even a picture");
    const Target target = MakeTarget("A");
    ImagesData::GetImage("level_01.png", target.image, target.spinner);
    Frames();
    EXPECT_TRUE(Shown(target));
    EXPECT_TRUE(http.Requests().empty());
    ASSERT_EQ(ImagesData::Sprites().size(), 1u);
    EXPECT_TRUE(ImagesData::Sprites()[0].isResources);
    EXPECT_EQ(ImagesData::Sprites()[0].sprite.region.width, 20);
}

TEST_F(ImagesDataTest, ADiskHitNeedsNoHostAndALevelPictureIsProtected) {
    // The level names full_l.png while the test asks for l.png, so the protection has to match a
    // picture with its twin under the full_ prefix.
    GameData::Instance().levelsDataBase.push_back(
        {.levelProgresses = {LevelProgress{.imageName = "full_l.png"}}, .dataBase = GameData::Instance().currentDataBase});
    WriteFile(cache / "l.png", png);
    WriteFile(cache / "q.png", png);
    const Target level = MakeTarget("Level");
    const Target question = MakeTarget("Question");
    ImagesData::GetImage("l.png", level.image, level.spinner);
    ImagesData::GetImage("q.png", question.image, question.spinner);
    Frames(8);
    EXPECT_TRUE(Shown(level));
    EXPECT_TRUE(Shown(question));
    EXPECT_TRUE(http.Requests().empty());
    ASSERT_EQ(ImagesData::Sprites().size(), 2u);
    EXPECT_TRUE(ImagesData::Sprites()[0].isResources);   // its twin is a level's picture
    EXPECT_FALSE(ImagesData::Sprites()[1].isResources);  // a question's picture
    // DeleteSprites is a routine and needs frames to run. It drops sprites that are not marked
    // isResources, here the question's picture, and keeps the level's.
    screen->StartRoutine(ImagesData::DeleteSprites());
    Frames(3);
    ASSERT_EQ(ImagesData::Sprites().size(), 1u);
    EXPECT_EQ(ImagesData::Sprites()[0].name, "l.png");
}

TEST_F(ImagesDataTest, ADownloadIsShownAndWrittenWholeToTheCache) {
    const Target target = MakeTarget("A");
    ImagesData::GetImage("q_1.png", target.image, target.spinner);
    Frames();
    AnswerHost("q_1.png", engine::HttpResult::Success(200, png));
    Frames();
    EXPECT_TRUE(Shown(target));
    writesDone = [this] { return fs::exists(cache / "q_1.png"); };
    Settle();
    // The bytes on disk are the downloaded ones and not a new encoding, and no .part file may
    // remain beside them.
    EXPECT_EQ(engine::files::ReadAll(cache / "q_1.png"), png);
    EXPECT_FALSE(fs::exists(cache / "q_1.png.part"));

    // Asked again in a later run: from the disk.
    ImagesData::Reset();
    ImagesData::UsePackagedPictures(&packaged);
    const Target again = MakeTarget("B");
    ImagesData::GetImage("q_1.png", again.image, again.spinner);
    Frames();
    EXPECT_TRUE(Shown(again));
    // Still the one request from before the reset, so the second picture came from the disk.
    EXPECT_EQ(http.Requests().size(), 1u);
}

TEST_F(ImagesDataTest, AHostThatIsDownLeavesTheSpinnerAndTheQueueMovesOn) {
    const Target first = MakeTarget("A");
    const Target second = MakeTarget("B");
    ImagesData::GetImage("down.png", first.image, first.spinner);
    ImagesData::GetImage("next.png", second.image, second.spinner);
    Frames();
    // A failed request must leave the queue, or next.png would never be asked for. Its spinner
    // stays on, as there is no picture to put in its place.
    AnswerHost("down.png", engine::HttpResult::Failure(engine::HttpError::CannotConnect, "refused"));
    Frames();
    AnswerHost("next.png", engine::HttpResult::Success(200, png));
    Frames();
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(first.spinner->ActiveSelf());
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(ImagesData::QueuedRequests(), 0u);
}

TEST_F(ImagesDataTest, BytesThatDoNotDecodeAreNeverCachedAndADamagedCacheFileIsFetchedAgain) {
    engine::testing::LogCapture log;
    const Target target = MakeTarget("A");
    ImagesData::GetImage("junk.png", target.image, target.spinner);
    Frames();
    // The host reports success with a page instead of a picture, so the status alone cannot decide
    // what is cached. Bytes that do not decode must not reach the disk, or later runs would read
    // them from there.
    AnswerHost("junk.png", engine::HttpResult::Success(200, "<html>not found</html>"));
    Settle();
    EXPECT_FALSE(Shown(target));
    EXPECT_FALSE(fs::exists(cache / "junk.png"));
    EXPECT_TRUE(log.Contains("does not decode; not cached"));

    // A half-written picture from before: deleted, then downloaded again.
    WriteFile(cache / "half.png", png.substr(0, png.size() / 2));
    const Target other = MakeTarget("B");
    ImagesData::GetImage("half.png", other.image, other.spinner);
    Frames();
    // The damaged file is gone before the host has answered, so the cache does not offer it again
    // even if the download fails.
    EXPECT_FALSE(fs::exists(cache / "half.png"));
    AnswerHost("half.png", engine::HttpResult::Success(200, png));
    Frames();
    EXPECT_TRUE(Shown(other));
    writesDone = [this] { return fs::exists(cache / "half.png"); };
    Settle();
    EXPECT_EQ(fs::file_size(cache / "half.png"), png.size());
}

TEST_F(ImagesDataTest, NamesThatWouldLeaveTheCacheFolderAreRefused) {
    // Parent folders, both kinds of slash, an empty name and a control character. A name becomes
    // part of a file path and a URL, so it has to be one plain file name.
    for (const char* name : {"../game_data.json", "a/b.png", "..", "", "a\\b.png", "q\n.png"}) {
        EXPECT_FALSE(ImagesData::IsSafeName(name)) << name;
        const Target target = MakeTarget("T");
        ImagesData::GetImage(name, target.image, target.spinner);
        // The prefetch and the direct sprite download take names by their own routes, so the check
        // has to hold for them as well.
        ImagesData::DownLoadImagesBackground(LevelProgress{.levels = {QuestionProgress{.imageName = name}}});
        auto holder = std::make_shared<SpriteContainer>();
        ImagesData::DownLoadSprite(name, holder);
        Frames();
    }
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_TRUE(ImagesData::IsSafeName("full_q_0101.png"));
}

TEST_F(ImagesDataTest, ANewerRequestForTheSameWidgetCancelsTheQueuedOne) {
    WriteFile(folder.path / "package" / "Images" / "first.png", png);
    // A different width tells in the last check which of the two pictures the widget shows.
    WriteFile(folder.path / "package" / "Images" / "second.png", PngBytes(30, 10, folder.path / "s2.png"));
    const Target busy = MakeTarget("Busy");
    const Target target = MakeTarget("A");
    ImagesData::GetImage("first.png", busy.image, busy.spinner);  // keeps the head busy
    // Waits behind the busy head, so it has not started when the next line asks for another
    // picture for the same widget. Without the cancelling, the widget would first get a picture it
    // no longer wants.
    ImagesData::GetImage("first.png", target.image, target.spinner);
    ImagesData::GetImage("second.png", target.image, target.spinner);
    Frames(8);
    EXPECT_TRUE(Shown(target));
    EXPECT_EQ(target.image->GetSprite().region.width, 30);
}

TEST_F(ImagesDataTest, AHiddenPictureDestroyedBeforeItsAnswerIsLeftAlone) {
    const Target target = MakeTarget("A");
    // Not packaged: the request goes on to the disk and the host after the package answers.
    ImagesData::GetImage("elsewhere.png", target.image, target.spinner);
    Frames(1);
    // The holder goes while the request is out; its picture node was never shown.
    target.image->GetNode().Parent()->Destroy();
    // From here on target's pointers lead to destroyed objects, so the rest of the test looks only
    // at the queue.
    Frames(2);
    // The request may or may not have reached the host by now; if it has, its answer arrives for a
    // widget that is gone. The queue must drain in both cases.
    if (http.NextWaiting() != nullptr) http.AnswerNext(engine::HttpResult{.ok = true, .status = 200, .body = png});
    Frames(8);
    EXPECT_EQ(ImagesData::QueuedRequests(), 0u);
}

TEST_F(ImagesDataTest, PrefetchWritesALevelsPicturesToDiskWithoutDecodingThem) {
    WriteFile(folder.path / "package" / "Images" / "p.png", png);
    WriteFile(cache / "d.png", png);
    LevelProgress level;
    // One picture in the package, one already on disk and one in neither, so only n.png may cause
    // a request.
    for (const char* name : {"p.png", "d.png", "n.png"}) level.levels.push_back(QuestionProgress{.imageName = name});
    // Counted before the prefetch, so the check at the end sees just the textures it made.
    const std::size_t texturesBefore = renderer->TextureCount();
    ImagesData::DownLoadImagesBackground(level);
    Frames();
    AnswerHost("n.png", engine::HttpResult::Success(200, png));
    writesDone = [this] { return fs::exists(cache / "n.png"); };
    Settle();
    EXPECT_TRUE(fs::exists(cache / "n.png"));
    EXPECT_EQ(http.Requests().size(), 1u);
    // The prefetch loads the packaged picture as a sprite, which explains the single new texture.
    // Pictures in the disk cache stay files.
    ASSERT_EQ(ImagesData::Sprites().size(), 1u);  // the packaged one only
    EXPECT_EQ(ImagesData::Sprites()[0].name, "p.png");
    // Checking a download makes no texture, so none is left behind.
    EXPECT_EQ(renderer->TextureCount(), texturesBefore + 1);
}

// The same cache with the picture decoder running, as in the game: pictures are decoded on its
// worker and arrive in a later frame.
class ImagesDataOffMainThreadTest : public ImagesDataTest {
protected:
    ImagesDataOffMainThreadTest() {
        // Runs after the base constructor, so it replaces the package source without a decode
        // queue that was set there.
        RunServices::Current().pictureDecodes = &decodes;
        ImagesData::UsePackagedPictures(&decodedPackage);
    }
    // Frames until `done` holds; false when it never does (the worker answers in its own time).
    bool FramesUntil(const std::function<bool()>& done) {
        // Sleeps in real time because the worker does not follow the manual clock. The limit of
        // 1000 rounds turns a lost result into a failed check instead of a test that hangs.
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        return done();
    }

    // Decoded pictures return through the loop's queue, so the worker does not touch widgets or
    // the renderer's textures itself.
    engine::PictureDecodeQueue decodes{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    FolderPictures decodedPackage{folder.path / "package", *renderer, &decodes};
};

TEST_F(ImagesDataOffMainThreadTest, PackagedAndCachedPicturesAreDecodedOnTheWorkerAndShown) {
    WriteFile(folder.path / "package" / "Images" / "p.png", png);
    WriteFile(cache / "d.png", png);
    const Target packagedTarget = MakeTarget("P");
    const Target cachedTarget = MakeTarget("D");
    const Target sameTarget = MakeTarget("P again");
    ImagesData::GetImage("p.png", packagedTarget.image, packagedTarget.spinner);
    ImagesData::GetImage("d.png", cachedTarget.image, cachedTarget.spinner);
    ImagesData::GetImage("p.png", sameTarget.image, sameTarget.spinner);
    ASSERT_TRUE(FramesUntil([&] { return Shown(packagedTarget) && Shown(cachedTarget) && Shown(sameTarget); }));
    EXPECT_EQ(packagedTarget.image->GetSprite().region.width, 20);
    EXPECT_EQ(cachedTarget.image->GetSprite().region.height, 10);
    // Two widgets asked for the same name and share one texture, so two sprites are held for three
    // targets.
    EXPECT_EQ(packagedTarget.image->GetSprite().texture, sameTarget.image->GetSprite().texture);
    EXPECT_EQ(ImagesData::Sprites().size(), 2u);
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(ImagesDataOffMainThreadTest, ADamagedCacheFileIsDeletedAndFetchedAgain) {
    WriteFile(cache / "x.png", "not a picture");
    const Target target = MakeTarget("X");
    ImagesData::GetImage("x.png", target.image, target.spinner);
    // The request goes out only after the worker has failed to decode the file, and the damaged
    // file must already be deleted by then.
    ASSERT_TRUE(FramesUntil([&] { return http.NextWaiting() != nullptr; }));
    EXPECT_FALSE(fs::exists(cache / "x.png"));
    AnswerHost("x.png", engine::HttpResult::Success(200, png));
    ASSERT_TRUE(FramesUntil([&] { return Shown(target); }));
    writesDone = [this] { return fs::exists(cache / "x.png"); };
    Settle();
    EXPECT_EQ(engine::files::ReadAll(cache / "x.png").value_or(""), png);
}

TEST_F(ImagesDataOffMainThreadTest, PrefetchCachesWhatDecodesAndMakesNoTexture) {
    LevelProgress level;
    for (const char* name : {"good.png", "bad.png"}) level.levels.push_back(QuestionProgress{.imageName = name});
    const std::size_t texturesBefore = renderer->TextureCount();
    ImagesData::DownLoadImagesBackground(level);
    ASSERT_TRUE(FramesUntil([&] { return http.NextWaiting() != nullptr; }));
    AnswerHost("good.png", engine::HttpResult::Success(200, png));
    // The second download starts once the first has been dealt with, so each one is waited for and
    // answered in turn.
    ASSERT_TRUE(FramesUntil([&] { return http.NextWaiting() != nullptr; }));
    AnswerHost("bad.png", engine::HttpResult::Success(200, "garbage"));
    writesDone = [this] { return fs::exists(cache / "good.png"); };
    Settle();
    // Settle waited for good.png alone. These frames give the result for bad.png time to arrive,
    // or its absence would prove nothing.
    Frames(10);
    EXPECT_TRUE(fs::exists(cache / "good.png"));
    EXPECT_FALSE(fs::exists(cache / "bad.png"));
    // The bytes are decoded to see whether they are a picture, but that check must not upload a
    // texture.
    EXPECT_EQ(renderer->TextureCount(), texturesBefore);
    EXPECT_TRUE(ImagesData::Sprites().empty());
}

TEST_F(ImagesDataTest, SpriteSheetFramesFollowTheGridAndAnimateAtTheirRate) {
    // A sheet has 10 columns; the arguments are the rows and the frames missing at the end of the
    // last row, so 3 * 10 - 4 = 26.
    EXPECT_EQ(ImagesData::FrameCount(3, 4), 26);
    // Index 12 is row 12 / 10 = 1 and column 12 % 10 = 2, counted from 0, in cells of 100 by 100.
    const engine::Rect frame12 = ImagesData::FrameRect({1000, 300}, 3, 4, 12);
    EXPECT_EQ(frame12.x, 200);  // column 2
    EXPECT_EQ(frame12.y, 100);  // second row from the top
    EXPECT_EQ(frame12.width, 100);
    EXPECT_EQ(frame12.height, 100);
    // Indexes run from 0 to 25, so 26 gives an empty rectangle and not one of the unused cells.
    EXPECT_TRUE(ImagesData::FrameRect({1000, 300}, 3, 4, 26).Empty());
    EXPECT_EQ(ImagesData::FrameRect({1005, 301}, 3, 0, 0).width, 100);  // remainders dropped

    WriteFile(folder.path / "package" / "Images" / "sheet.png", PngBytes(1000, 200, folder.path / "sheet.png"));
    const Target still = MakeTarget("Still");
    // A still picture of frame 13 from 2 rows with 4 missing: row 1 and column 3, hence x 300 and
    // y 100 below.
    ImagesData::GetImage("sheet.png", still.image, still.spinner, false, true, false, 2, 4, 13);
    const Target video = MakeTarget("Video");
    // The same sheet with the animation switched on. Both targets share the sheet but keep their
    // own current frame.
    ImagesData::GetImage("sheet.png", video.image, video.spinner, false, true, true, 2, 4, 0);
    Frames(20);
    EXPECT_EQ(still.image->GetSprite().region.x, 300);
    EXPECT_EQ(still.image->GetSprite().region.y, 100);
    EXPECT_TRUE(Shown(video));
    // This sheet has 2 * 10 - 4 = 16 frames, so 15 is the last valid index.
    EXPECT_TRUE(ImagesData::GetCurrentSpriteFrame("sheet.png", 15).Valid());
    EXPECT_FALSE(ImagesData::GetCurrentSpriteFrame("sheet.png", 16).Valid());
    const float before = video.image->GetSprite().region.x;
    Frames(5);  // 0.083 s: the next frame
    EXPECT_NE(video.image->GetSprite().region.x, before);
}

}  // namespace
}  // namespace game
