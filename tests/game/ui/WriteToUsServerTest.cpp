// The write-to-us popup against the real studio server on a loopback port: a message goes into
// the studio's documents with the player's language and database, two installs writing in the
// same second are both kept, and one install never sends a second message.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/GameHelper.h"
#include "game/startup/RunServices.h"
#include "game/startup/ServerAddress.h"
#include "game/ui/PopUpWriteToUs.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/server/ServerProcess.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Sends messages from the popup through a real HTTP client to a server process, then reads them
// back from the server's own list. `Send` fills in and submits a popup, `Frames` moves game time
// and lets replies in, and `Messages` polls until enough have arrived. A second install is played
// by resetting the profile within the same process, while server, world and clock time stay. The
// fixed time below becomes the id of both messages.
constexpr std::int64_t kSyncedAt = 1'766'500'000;

class WriteToUsServerTest : public testing::StartupFixture {
protected:
    // The server has to be started before its address is built, because the port is read from it.
    // The services must be set before the popup opens and sends.
    WriteToUsServerTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .layout = [this] { world.Layout(); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        EXPECT_TRUE(studio.Start());
        ServerAddress::Use(ServerAddress("http://127.0.0.1:" + std::to_string(studio.Port()) + "/", false));
        RunServices::Current().http = &http;
        // Static, so it outlives a test. It is cleared here and again in the destructor, to keep
        // one test's content out of the next.
        CloudContentLoader::db.reset();
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-a"});
        // Both installs synced their clocks in the same second: their messages share an id.
        helper->currentDate = std::chrono::sys_seconds(std::chrono::seconds(kSyncedAt));
        engine::Node& layer = world.SceneRoot().CreateChild("PopUps");
        layer.SetTransform(engine::RectTransform::Stretch());
        layer.AddComponent<PopUpManager>().RegisterPopup(std::string(PopUpManager::kWriteToUs), PopUpWriteToUs::Build);
        Frames(2);
    }
    // The nodes go first, while the client and the loop still exist. The services are cleared
    // last, before `http`, which they point at, is destroyed with the other members.
    ~WriteToUsServerTest() override {
        world.ClearScene();
        world.DestroyPending();
        CloudContentLoader::db.reset();
        RunServices::Current() = RunServices{};
    }

    // Game time comes from the manual clock, but the server runs in real time. The 1 ms sleep
    // gives it a chance to answer: 20 frames are a third of a second for the game and at least 20
    // ms for the server.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
            std::this_thread::sleep_for(1ms);
        }
    }
    // Types `text` into a fresh popup and presses its button, as the player does.
    void Send(const std::string& text) {
        PopUpManager::Instance->OpenWriteToUsPopUp();
        Frames(20);
        auto* popup = dynamic_cast<PopUpWriteToUs*>(PopUpManager::Instance->Current());
        ASSERT_NE(popup, nullptr);
        popup->inputField->SetText(text);
        // Called by hand after setting the text, so the counter checked next is up to date. The
        // expected count is in bytes, which equals characters for plain ASCII: the first message
        // gives 29.
        popup->OnValueChange();
        EXPECT_EQ(popup->charLimit->GetText(),
                  std::to_string(text.size()) + "/" + std::to_string(PopUpWriteToUs::kCharacterLimit));
        popup->OkClick();
        Frames(20);
    }
    // The studio's list of messages once it holds `count`, or after 10 s of real time.
    json Messages(std::size_t count) {
        auto client = studio.Client();
        const httplib::Headers token{{"Authorization", "Bearer " + studio.Settings().token}};
        json messages = json::array();
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
            Frames(5);
            auto list = client->Get("/documents/WriteToUs", token);
            // Parsing without exceptions turns a broken body into a value that is not an array, so
            // the loop tries again. A failed request keeps the last list.
            if (list && list->status == 200) messages = json::parse(list->body, nullptr, false);
            // `count` is a minimum. The caller compares the exact size, so an extra message in the
            // list fails the test.
            if (messages.is_array() && messages.size() >= count) break;
        }
        return messages;
    }

    server::test::ServerProcess studio;
    test::FakeServicesProfile language;
    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    // Replies are posted to the loop's queue, so they run within the frames and not on the
    // client's own thread. `loop` is declared earlier and so outlives the client.
    engine::HttpClient http{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    GameHelper* helper = nullptr;
};

// Four sends must leave two messages. The first sets `isWriteToUs`, which holds back the next two;
// the reset gives a profile without it, so the last one goes out.
TEST_F(WriteToUsServerTest, TwoInstallsInOneSecondAreBothKeptAndEachSendsOnce) {
    language.language = 4;
    Send("Great game, more clubs please");
    EXPECT_TRUE(GameData::Instance().isWriteToUs);
    Send("a second message from the same install");  // not sent
    Send("x");                                      // too short, not sent either

    GameData::ResetInstance();  // another install
    language.language = 0;
    Send("second install");
    const json messages = Messages(2);
    ASSERT_TRUE(messages.is_array());
    ASSERT_EQ(messages.size(), 2u) << messages.dump();
    // Both ids are the text "1766500000". The server must add the second message beside the first,
    // not replace it.
    EXPECT_EQ(messages[0]["id"], std::to_string(kSyncedAt));
    EXPECT_EQ(messages[1]["id"], std::to_string(kSyncedAt));
    // Compares the whole document, so a field beyond these three would fail too.
    EXPECT_EQ(messages[0]["document"],
              (json{{"Language", "pt"}, {"Database", "data_worldwide"}, {"Text", "Great game, more clubs please"}}));
    EXPECT_EQ(messages[1]["document"]["Text"], "second install");
    EXPECT_EQ(messages[1]["document"]["Language"], "en");
    EXPECT_EQ(studio.LogText().find("device-a"), std::string::npos) << "the device id is not sent";
}

}  // namespace
}  // namespace game
