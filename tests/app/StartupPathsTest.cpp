// The start-up paths of the real program, driven headless through its control interface against
// the real studio server, a closed port, or a loopback server that misbehaves on purpose. In each
// the main scene opens with the levels in the profile, and nothing saved before is lost.
#include <gtest/gtest.h>

#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"
#include "tests/server/ServerProcess.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using test::ReadFile;

// The level map's list: one card per level in view, named after its level.
constexpr const char* kLevelList = "MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content";

// The packaged documents on disk, laid out as the server's paths are:
// /documents/General/generalData corresponds to generalData.json here, so an id plus ".json" finds
// the file.
const std::filesystem::path kDocuments = std::filesystem::path(BREVANTA_CONTENT_DIR) / "documents" / "General";

using test::ProgramRun;

// A loopback server whose documents answer through `handler` (the path after /documents/General/);
// it counts the document requests it sees.
class MisbehavingServer {
public:
    using Handler = std::function<void(const std::string& id, httplib::Response& response)>;

    // Returns only once the server is listening, so Base() can be used straight away and the
    // destructor's stop() acts on a running server. Without the wait, a stop() that came before
    // the listening began could leave join() waiting forever.
    explicit MisbehavingServer(Handler answer) : handler(std::move(answer)) {
        // One request per connection, so no worker thread sits on an idle kept-open connection
        // when the server is stopped.
        server.set_keep_alive_max_count(1);
        // The pattern takes exactly one path segment as the id. The request is counted before the
        // handler runs, so one that is held or fails still counts.
        server.Get(R"(/documents/General/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++documentRequests;
            handler(request.matches[1], response);
        });
        // Not a document, so it leaves the count alone. The probe's "healthz" has no route here
        // and gets httplib's own 404.
        server.Get("/get_time", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("1766400000", "text/plain");
        });
        // Binding happens on the test's thread, before the listening thread starts, so the port is
        // already known when Base() is called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters: held handlers are let go first, then the server stops, then the thread is
    // joined. Listening ends only after the workers have finished, so a handler still in Hold()
    // could keep join() waiting for up to 30 seconds.
    ~MisbehavingServer() {
        {
            // Set under the mutex, so a handler that has just checked the flag but is not yet
            // asleep cannot miss the notification.
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        server.stop();
        thread.join();
    }

    // For a handler that never answers in time: holds until the test ends.
    void Hold() {
        std::unique_lock lock(mutex);
        // Returns at once if the release has already happened; the 30 seconds bound the wait if it
        // never does.
        release.wait_for(lock, 30s, [this] { return released; });
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    // Atomic because httplib's worker threads raise it while the test's thread reads it.
    std::atomic<int> documentRequests = 0;

private:
    httplib::Server server;
    Handler handler;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    int port = 0;
};

class StartupPathsTest : public ::testing::Test {
protected:
    // The test's name and the process id keep simultaneous runs apart. The folder has to exist
    // before the first run, because RunControlled writes commands.txt into it and opening a file
    // does not create its directory.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("brevanta-startup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    std::filesystem::path SaveFile() const { return folder / "data" / "SaveFiles" / "game_data.json"; }

    // `server` must end in a slash, since "healthz" is appended to it directly. Runs within a test
    // share the data folder, which is how a later run sees the earlier profile, while commands.txt
    // and log.txt are overwritten each time.
    ProgramRun Run(const std::vector<std::string>& commands, const std::string& server) const {
        // The connectivity probe stays on loopback too.
        return test::RunControlled("BREVANTA_PROBE_URL=" + server + "healthz " + std::string(BREVANTA_BINARY) +
                                       " --headless --control --seed 3 --loading-time 0.5 --server " + server +
                                       " --data-dir '" + (folder / "data").string() + "'",
                                   commands, folder);
    }

    // Boots, accepts the policy on a first run, waits for the main scene and quits (which saves).
    ProgramRun RunToMainScene(const std::string& server, bool firstRun) const {
        // Six commands on a first run and four otherwise, so an answer's index depends on
        // `firstRun`. The answers are returned without checking their "ok".
        std::vector<std::string> commands = {"wait Loading 10"};
        if (firstRun) commands.insert(commands.end(), {"wait Loading/Accept 5", "tap Loading/Accept/AcceptButton/Button"});
        commands.insert(commands.end(), {"wait " + std::string(kLevelList) + "/Level 0 40",
                                         "tree " + std::string(kLevelList), "quit"});
        return Run(commands, server);
    }

    json SavedProfile() const { return json::parse(ReadFile(SaveFile()), nullptr, false); }
    // The profile stores the levels as a string that itself holds JSON, hence the second parse. A
    // missing profile or key gives null and unreadable text gives a discarded value; neither
    // passes the callers' is_array().
    json SavedLevels() const {
        const json profile = SavedProfile();
        if (!profile.is_object() || !profile.contains("level_data_base")) return nullptr;
        return json::parse(profile["level_data_base"].get<std::string>(), nullptr, false);
    }

    // The main scene opened with levels, and the save file holds them.
    void ExpectMainSceneWithLevels(const ProgramRun& run) const {
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_GE(run.answers.size(), 3u) << run.log;
        bool opened = false;
        // Looks through all the answers instead of a fixed index, because callers send different
        // command lists. The title must have text: a card that exists but is blank does not count
        // as opened.
        for (const auto& answer : run.answers)
            if (answer.contains("nodes"))
                for (const auto& node : answer["nodes"])
                    if (node.value("path", "") == std::string(kLevelList) + "/Level 0/Title" &&
                        !node.value("text", "").empty())
                        opened = true;
        EXPECT_TRUE(opened) << run.log;
        // Read from disk, which is settled by now: the run returns only after the program has
        // exited.
        const json levels = SavedLevels();
        ASSERT_TRUE(levels.is_array() && !levels.empty()) << run.log;
        EXPECT_FALSE(levels[0]["levelProgresses"].empty());
    }

    // A returning player: a first run offline, then progress marked in the save file.
    void PlayFirstRunWithProgress() {
        ExpectMainSceneWithLevels(RunToMainScene(test::ClosedPortUrl(), true));
        json profile = SavedProfile();
        json levels = SavedLevels();
        levels[0]["levelProgresses"][0]["levels"][0]["isDone"] = true;
        // The edited levels go back in as a string, the form SavedLevels() expects to parse.
        profile["level_data_base"] = levels.dump();
        profile["coins"] = 777;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the next run reads it.
        std::ofstream(SaveFile(), std::ios::trunc) << profile.dump();
    }
    void ExpectProgressKept() const {
        EXPECT_EQ(SavedProfile()["coins"], 777);
        EXPECT_EQ(SavedLevels()[0]["levelProgresses"][0]["levels"][0]["isDone"], true);
    }

    std::filesystem::path folder;
};

TEST_F(StartupPathsTest, AFirstRunWaitsForThePolicyAndLoadsNothingBeforeIt) {
    // This server behaves properly and serves the packaged files, so a count of zero below means
    // the program did not ask, not that it could not be answered.
    MisbehavingServer server([](const std::string& id, httplib::Response& response) {
        response.set_content(ReadFile(kDocuments / (id + ".json")), "application/json");
    });
    // The five seconds advanced give the program time to start loading, if it were going to,
    // before the loader is inspected.
    const ProgramRun waiting = Run({"wait Loading/Accept 10", "advance 5", "tree Loading/Loader", "quit"}, server.Base());
    ASSERT_EQ(waiting.answers.size(), 4u) << waiting.log;
    EXPECT_EQ(waiting.answers[0]["ok"], true) << waiting.log;
    EXPECT_EQ(waiting.answers[2]["nodes"][0]["active"], false);
    EXPECT_EQ(server.documentRequests, 0);
    const json profile = SavedProfile();
    EXPECT_GT(profile.value("first_open_in_unix_time", 0), 0);
    // A copy, compared after the second run: accepting the policy later must not move the time of
    // the first opening.
    const auto stamped = profile["first_open_in_unix_time"];

    const ProgramRun accepted = RunToMainScene(server.Base(), true);
    ExpectMainSceneWithLevels(accepted);
    // The waiting run made no requests, so these all belong to the run that accepted the policy.
    EXPECT_GE(server.documentRequests, 2);
    EXPECT_EQ(SavedProfile()["first_open_in_unix_time"], stamped);
}

TEST_F(StartupPathsTest, TheRealServerFillsAFirstRunAndAReturningPlayerSkipsThePolicy) {
    server::test::ServerProcess studio;
    ASSERT_TRUE(studio.Start());
    auto client = studio.Client();
    const httplib::Headers token = {{"Authorization", "Bearer " + studio.Settings().token}};
    for (const char* id : {"generalData", "data_worldwide"}) {
        const auto put = client->Put(std::string("/documents/General/") + id, token,
                                     ReadFile(kDocuments / (std::string(id) + ".json")), "application/json");
        // No response at all is tested first; the division then accepts any 2xx status, as 201 /
        // 100 is 2 while 404 / 100 is 4.
        ASSERT_TRUE(put && put->status / 100 == 2) << id;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(studio.Port()) + "/";
    const ProgramRun first = RunToMainScene(base, true);
    ExpectMainSceneWithLevels(first);
    // The main scene opens from packaged content as well, so only the absence of this log line
    // shows that the server's documents were used.
    EXPECT_EQ(first.log.find("loading the packaged content"), std::string::npos) << first.log;

    json profile = SavedProfile();
    profile["coins"] = 777;
    std::ofstream(SaveFile(), std::ios::trunc) << profile.dump();
    // Spelled out instead of using RunToMainScene, because the policy panel has to be inspected
    // while the loader is showing.
    const ProgramRun returning = Run({"wait Loading/Loader 10", "tree Loading/Accept", "wait " + std::string(kLevelList) + "/Level 0 30",
                                      "tree " + std::string(kLevelList), "quit"},
                                     base);
    EXPECT_EQ(returning.answers[0]["ok"], true) << returning.log;
    EXPECT_EQ(returning.answers[1]["nodes"][0]["active"], false);
    ExpectMainSceneWithLevels(returning);
    EXPECT_EQ(SavedProfile()["coins"], 777);
}

// The studio pushes a gift to one game: the next run fetches it, shows it in the bonus popup and
// pays it once; the run after pays nothing more.
TEST_F(StartupPathsTest, AGiftPushedByTheStudioIsPaidOnceInTheBonusPopup) {
    server::test::ServerProcess studio;
    ASSERT_TRUE(studio.Start());
    const std::string base = "http://127.0.0.1:" + std::to_string(studio.Port()) + "/";
    ExpectMainSceneWithLevels(RunToMainScene(base, true));
    // Only the first 32 characters are kept, so anything after them in the file, such as a line
    // end, stays out of the message's address.
    const std::string token = ReadFile(folder / "data" / "push_token").substr(0, 32);
    const std::int64_t coins = SavedProfile()["coins"].get<std::int64_t>();

    const httplib::Headers studioToken = {{"Authorization", "Bearer " + studio.Settings().token}};
    const auto queued = studio.Client()->Put("/push/messages", studioToken,
                                             json{{"type", "coins"}, {"amount", 50}, {"to", token}}.dump(),
                                             "application/json");
    ASSERT_TRUE(queued && queued->status == 200) << (queued ? queued->body : "no answer") << studio.LogText();

    const std::string popup = "MainScene/PopUps/notifications";
    // The amount is read before Collect is tapped, while the popup is still open; that tree is the
    // fourth answer, index 3. The final advance lets the payment finish before quitting saves.
    const ProgramRun gift = Run({"wait Loading 10", "wait " + popup + "/Dialog/Body/Collect 40", "advance 0.5",
                                 "tree " + popup + "/Dialog/Body/Reward/Amount", "tap " + popup + "/Dialog/Body/Collect",
                                 "advance 3", "quit"},
                                base);
    ASSERT_GE(gift.answers.size(), 4u) << gift.log;
    EXPECT_EQ(gift.answers[1]["ok"], true) << gift.log;
    EXPECT_EQ(gift.answers[3]["nodes"][0]["text"], "50") << gift.answers[3];
    EXPECT_EQ(SavedProfile()["coins"], coins + 50) << gift.log;
    EXPECT_EQ(SavedProfile()["push_coins"], 0);

    const ProgramRun after = Run({"wait Loading 10", "wait " + std::string(kLevelList) + "/Level 0 40", "advance 3",
                                  "tree " + popup, "quit"},
                                 base);
    ASSERT_GE(after.answers.size(), 4u) << after.log;
    // Passes whether the answer has no "nodes" or an empty list: either way the popup is not
    // there.
    EXPECT_FALSE(after.answers[3].contains("nodes") && !after.answers[3]["nodes"].empty()) << after.answers[3];
    EXPECT_EQ(SavedProfile()["coins"], coins + 50) << "paid once";
}

TEST_F(StartupPathsTest, EveryBrokenServerFallsBackToThePackagedContentAndKeepsProgress) {
    // `logged` is text the program's log must contain, tying each case to its own cause of
    // failure.
    struct Case {
        const char* name;
        MisbehavingServer::Handler handler;
        const char* logged;
    };
    const std::string general = ReadFile(kDocuments / "generalData.json");
    const std::string database = ReadFile(kDocuments / "data_worldwide.json");
    // The handlers are built before any server exists, so the slow case reaches its server through
    // this pointer. It is captured by reference, and so sees the value set in the loop.
    MisbehavingServer* current = nullptr;
    const std::vector<Case> cases = {
        {"a 500 answer", [](const std::string&, httplib::Response& r) { r.status = 500; }, "the packaged content"},
        {"no such document", [](const std::string&, httplib::Response& r) { r.status = 404; },
         "holds no general settings"},
        {"a truncated document",
         [&](const std::string&, httplib::Response& r) { r.set_content(general.substr(0, 100), "application/json"); },
         "not valid JSON"},
        {"a document nested too deep",
         [](const std::string&, httplib::Response& r) { r.set_content(std::string(100000, '['), "application/json"); },
         "nests deeper"},
        {"a newer database whose document is malformed",
         [&](const std::string& id, httplib::Response& r) {
             json settings = json::parse(general);
             settings["generalDBVersion"] = 50;
             // The braces make an array of one object: [{"code": "data_worldwide", "version":
             // 50}].
             settings["dbInfo"] = {{{"code", "data_worldwide"}, {"version", 50}}};
             r.set_content(id == "generalData" ? settings.dump() : std::string("{\"levels\": 3}"), "application/json");
         },
         "no array 'levels'"},
        {"a database document whose levels lack required fields",
         [&](const std::string& id, httplib::Response& r) {
             json settings = json::parse(general);
             settings["generalDBVersion"] = 50;
             settings["dbInfo"] = {{{"code", "data_worldwide"}, {"version", 50}}};
             json content = json::parse(database);
             // Every level loses its order and the first gets one back, so the document starts
             // well and fails only at a later level.
             for (auto& level : content["levels"]) level.erase("order");
             content["levels"][0]["order"] = 1;
             r.set_content(id == "generalData" ? settings.dump() : content.dump(), "application/json");
         },
         "the required field 'order' is missing"},
        {"a server slower than the document timeout",
         [&](const std::string&, httplib::Response& r) {
             current->Hold();
             r.status = 500;
         },
         "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiping the data makes each case begin with its own offline first run, so no progress
        // carries over from the case before.
        std::filesystem::remove_all(folder / "data");
        PlayFirstRunWithProgress();
        MisbehavingServer server(c.handler);
        // Must be set before the run, as the slow handler uses it. The server lasts for one pass
        // of the loop, and its destructor frees any held request.
        current = &server;
        const ProgramRun run = RunToMainScene(server.Base(), false);
        ExpectMainSceneWithLevels(run);
        ExpectProgressKept();
        // Falling back looks the same from outside in every case, so the log shows which failure
        // occurred, and the request count below shows the server was really reached.
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        EXPECT_GE(server.documentRequests, 1);
    }
}

TEST_F(StartupPathsTest, AServerThatIsDownGivesThePackagedContentAndItsEvent) {
    const ProgramRun run = RunToMainScene(test::ClosedPortUrl(), true);
    ExpectMainSceneWithLevels(run);
    const std::string analytics = ReadFile(folder / "data" / "analytics.jsonl");
    // The quotes are part of the search, so only the whole JSON string matches, not a longer name
    // containing it.
    EXPECT_NE(analytics.find("\"failed_before_login_fire\""), std::string::npos) << analytics;

    PlayFirstRunWithProgress();
    const ProgramRun again = RunToMainScene(test::ClosedPortUrl(), false);
    ExpectMainSceneWithLevels(again);
    ExpectProgressKept();
    // The file is read afresh, since `analytics` holds its contents from before the later runs.
    EXPECT_NE(ReadFile(folder / "data" / "analytics.jsonl").find("\"connection_failed_fire\""), std::string::npos);
}

}  // namespace
