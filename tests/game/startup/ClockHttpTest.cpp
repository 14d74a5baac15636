/*
 * Runs the clock sync of GameHelper over real HTTP on the loopback interface, against a studio
 * server process, a small server inside the test or a port where nobody listens. A sync asks for
 * the time and, when that fails, tries a health address to tell a broken time service from a
 * missing connection. Answers arrive through the frame loop's queue, so the fixture has to keep
 * running frames until the manager raises its signal. The tests then read the internet state, the
 * date and the logged event.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/core/ManualClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/World.h"
#include "game/startup/GameHelper.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/server/ServerProcess.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// A loopback server of our own: answers the time endpoint with `timeBody`, or holds it until the
// test ends when `holdTime` is set; the health check always answers.
class LocalServer {
public:
    explicit LocalServer(std::string body, bool hold = false) : timeBody(std::move(body)), holdTime(hold) {
        server.set_tcp_nodelay(true);
        // One request per connection: a kept-alive connection would hold stop() for seconds.
        server.set_keep_alive_max_count(1);
        server.Get("/get_time", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            // Returns at once when holdTime is false. Otherwise the handler sleeps until the
            // destructor clears the flag, and for 20 s at most, so a test that hangs cannot keep
            // it forever.
            released.wait_for(lock, 20s, [this] { return !holdTime; });
            response.set_content(timeBody, "text/plain");
        });
        server.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok\n", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks, so it has a thread of its own. The constructor returns only once the
        // server is running, which means the first request finds it ready.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        {
            // The flag changes under the lock that the handler uses for its check, so the wake-up
            // cannot fall between that check and the start of the wait. A held handler has to be
            // released before stop and join, or they would wait for it.
            std::lock_guard lock(mutex);
            holdTime = false;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    httplib::Server server;
    std::string timeBody;
    bool holdTime;
    std::mutex mutex;
    std::condition_variable released;
    int port = 0;
    std::thread thread;
};

// A loopback port that nothing listens on.
int ClosedPort() {
    // Binding to port 0 makes the system pick a free port, and getsockname reads back which one.
    // The socket never listens and is closed again, so a connection to that port is refused.
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socketFd);
    return ntohs(address.sin_port);
}

class ClockHttpTest : public testing::StartupFixture {
protected:
    ClockHttpTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
    }
    // Runs before any member is destroyed. The manager lives in the world and uses http and
    // lifecycle, and http is destroyed before the world, so the scene has to be emptied here
    // first.
    ~ClockHttpTest() override { world.ClearScene(); }

    // A manager whose settings and probe point at `base`, as `--server base` does.
    GameHelper& Start(const std::string& base) {
        // The address has to be in place before the settings are dropped: the next CloudSettings
        // instance takes its time address from it. The second argument marks the server as
        // explicitly chosen.
        ServerAddress::Use(ServerAddress(base, true));
        CloudSettings::ResetInstance();
        auto& helper = world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{
                .http = http, .lifecycle = lifecycle, .probeUrl = base + "healthz"});
        helper.takeInternetTime.Connect([this] { ++raised; });
        return helper;
    }

    // Frames until the sync has told its listeners, for at most 20 s of real time.
    bool SyncAndWait(GameHelper& helper) {
        const int before = raised;
        helper.GetInternetTime();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The manual clock moves by a sixtieth of a second per frame, while the short sleep gives
        // the network threads real time to work. The deadline uses the real clock, because the
        // manual one would go on even if no answer ever came.
        while (raised == before && std::chrono::steady_clock::now() < deadline) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
            std::this_thread::sleep_for(2ms);
        }
        // Exactly one signal is accepted; none before the deadline or two in the same frame make
        // it false.
        return raised == before + 1;
    }

    // The lifecycle outlives the manager; the client goes first, before the queue it posts to.
    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    // Hands its completions to the loop's queue, so they run inside RunFrame on the test's thread;
    // without frames no answer would be seen.
    engine::HttpClient http{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    int raised = 0;
};

TEST_F(ClockHttpTest, StudioServerSetsTheTrustedClockAndTheDay) {
    server::test::ServerProcess studio;
    ASSERT_TRUE(studio.Start());
    const std::int64_t newYear = 1735689600;  // 1 January 2025, 00:00:00 UTC
    studio.SetTime(newYear);
    // The last stored day is in the old year, so the sync has to change both the day and the year.
    GameData::Instance().dayOfYear = 365;
    GameData::Instance().year = 2024;

    GameHelper& helper = Start("http://127.0.0.1:" + std::to_string(studio.Port()) + "/");
    ASSERT_TRUE(SyncAndWait(helper));
    EXPECT_EQ(helper.internetState, InternetState::yesApi);
    EXPECT_EQ(helper.currentDate.time_since_epoch().count(), newYear);
    // Moves the device clock on without a new sync. TrustedNow adds the 30 seconds that have
    // passed to the server's time, while currentDate stays at the moment of the sync.
    deviceNow += 30;
    EXPECT_EQ(helper.TrustedNow(), newYear + 30);
    EXPECT_EQ(GameData::Instance().dayOfYear, 1);
    EXPECT_EQ(GameData::Instance().year, 2025);
    EXPECT_TRUE(analytics.events.empty());

    // The server gone: neither the time nor the probe answers.
    studio.Stop();
    ASSERT_TRUE(SyncAndWait(helper));
    EXPECT_EQ(helper.internetState, InternetState::noInternet);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"api_clock_fail_internet_fail"});
    // A failed sync keeps the date of the last good one and does not reset it.
    EXPECT_EQ(helper.currentDate.time_since_epoch().count(), newYear);
}

// The held answer would be a valid time, so only the client's own timeout can lead to this result,
// and it has to come before the 20 s limit of SyncAndWait. The health check answers meanwhile, so
// the state says that the web is there and only the time is missing.
TEST_F(ClockHttpTest, SlowTimeServerTimesOutAndTheProbeFindsTheWeb) {
    LocalServer slow("1735689600", true);
    GameHelper& helper = Start(slow.Base());
    ASSERT_TRUE(SyncAndWait(helper));
    EXPECT_EQ(helper.internetState, InternetState::noApiYeaInternet);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"api_clock_fail_internet_success"});
    EXPECT_EQ(helper.currentDate, GameHelper::kZeroDate);
}

// The request itself succeeds here; it is the text "soon" that cannot be read as a time. The sync
// then counts as failed, the probe is tried, and the stored day stays at 10.
TEST_F(ClockHttpTest, TimeAnswerThatIsNotANumberIsAFailedSync) {
    LocalServer broken("soon");
    GameData::Instance().dayOfYear = 10;
    GameData::Instance().year = 2020;
    GameHelper& helper = Start(broken.Base());
    ASSERT_TRUE(SyncAndWait(helper));
    EXPECT_EQ(helper.internetState, InternetState::noApiYeaInternet);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"api_clock_fail_internet_success"});
    EXPECT_EQ(helper.currentDate, GameHelper::kZeroDate);
    EXPECT_EQ(GameData::Instance().dayOfYear, 10);
}

// Time and probe share the closed port, so both are refused and the state is noInternet.
TEST_F(ClockHttpTest, AbsentServerMeansNoInternet) {
    GameHelper& helper = Start("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    ASSERT_TRUE(SyncAndWait(helper));
    EXPECT_EQ(helper.internetState, InternetState::noInternet);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"api_clock_fail_internet_fail"});
}

}  // namespace
}  // namespace game
