/*
 * Publishes a catalogue from files on disk over HTTP and checks what the server then hands back.
 * The publishing tests run twice, against a child server process and against an in-process HTTP
 * server, both reached through one small interface. A fixture writes a catalogue and its pictures
 * to a temporary folder, publishes them and reads the documents back with a separate client. A
 * change made to the in-memory source counts only once it has been written to disk again, because
 * every run reloads the files. The last three tests play the game's part with plain HTTP requests
 * and are skipped when the server binary cannot be executed.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "studio/Catalogue.h"
#include "studio/FileStore.h"
#include "studio/PictureList.h"
#include "studio/Publisher.h"
#include "studio/PushCommand.h"
#include "studio/ServerReports.h"
#include "studio/StudioApi.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

using test::TempFolder;
using test::TestCatalogue;

// Shared by both ends: the real server reads it from its token file, the fake compares it with the
// request header, and the studio side sends it.
constexpr const char* kToken = "studio-token-for-tests";

// A server the studio publishes to, on loopback.
class Backend {
public:
    // The fixture deletes backends through this base, so the destructor must be virtual for the
    // child process or the listening thread to be shut down.
    virtual ~Backend() = default;
    virtual std::string Url() const = 0;
    // PUT requests it accepted, or -1 when it cannot tell.
    virtual int Puts() const { return -1; }
};

// The real brevanta-server on a free port with a temporary SQLite file.
class RealServer : public Backend {
public:
    // The build's own server, or another build's named in BREVANTA_SERVER_BINARY.
    static const char* Binary() {
        // The quoted name is an environment variable; the bare one is a macro that the build has
        // to define as a string. A variable set to an empty string counts as unset.
        const char* given = std::getenv("BREVANTA_SERVER_BINARY");
        return given != nullptr && *given != '\0' ? given : BREVANTA_SERVER_BINARY;
    }
    static bool Available() { return access(Binary(), X_OK) == 0; }

    // Starts the server as a child process and returns once it answers or the tries run out. A
    // failed start does not throw; callers must check Ready(). All strings are built before the
    // fork, so the child only redirects its output and executes.
    RealServer() {
        test::WriteText(folder.Path() / "token", std::string(kToken) + "\n");
        std::filesystem::create_directories(folder.Path() / "images");
        // The port has to be known here because the server receives its address on the command
        // line and the tests build their URLs from the same number.
        port = FreePort();
        const std::string listen = "127.0.0.1:" + std::to_string(port);
        const std::string db = "sqlite:" + (folder.Path() / "server.db").string();
        const std::string images = (folder.Path() / "images").string();
        const std::string token = (folder.Path() / "token").string();
        const std::string log = (folder.Path() / "server.log").string();
        pid = fork();
        if (pid == 0) {
            // Both output streams go to one file, which Log() reads back to explain a server that
            // did not start.
            freopen(log.c_str(), "w", stdout);
            freopen(log.c_str(), "a", stderr);
            execl(Binary(), Binary(), "--listen", listen.c_str(), "--db", db.c_str(), "--images", images.c_str(),
                  "--token-file", token.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and buffered output
            // that the child copied from the test process; exit() would run them a second time.
            _exit(127);
        }
        // Ready once it answers the time endpoint; give up after ten seconds.
        httplib::Client client("127.0.0.1", port);
        // Limits each connection attempt to 200000 microseconds, 0.2 seconds. A refused loopback
        // connection returns at once, so the sleep sets the pace: 100 tries of 100 ms make the ten
        // seconds.
        client.set_connection_timeout(0, 200000);
        for (int i = 0; i < 100 && !ready; ++i) {
            // A result is true as soon as a response arrived, whatever its status, so this tests
            // that the server is answering and not what it answers.
            ready = static_cast<bool>(client.Get("/get_time"));
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    ~RealServer() override {
        // The pid is still -1 if the fork failed, and kill(-1) would signal every process this
        // user may signal.
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        // A server that does not stop within five seconds is killed.
        for (int i = 0; i < 50; ++i) {
            // With WNOHANG the call returns 0 while the child still runs and its pid once it has
            // ended and been reaped. Fifty rounds of 100 ms give the five seconds.
            if (waitpid(pid, &status, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait ends, and it collects the child so that
        // no zombie stays behind.
        waitpid(pid, &status, 0);
    }

    bool Ready() const { return ready; }
    std::string Url() const override { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Log() const { return FileStore::ReadAll(folder.Path() / "server.log").value_or(""); }

private:
    // Binds to port 0, left by the zeroed address, which makes the kernel choose a free port;
    // getsockname then tells which. The socket is closed again so that the server can bind the
    // number itself.
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

    // Members are destroyed after the destructor body, so the server has been stopped before the
    // folder holding its database and log goes.
    TempFolder folder;
    int port = 0;
    pid_t pid = -1;
    bool ready = false;
};

// A stand-in with the studio endpoints publishing uses, counting what is written.
class FakeServer : public Backend {
public:
    // Handlers run on the HTTP library's own threads, hence the lock around both maps. Documents
    // are keyed by their two path segments, as in "General/generalData", and images by file name.
    FakeServer() {
        server.Get(R"(/documents/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const auto it = documents.find(req.matches[1].str() + "/" + req.matches[2].str());
            if (it == documents.end()) {
                res.status = 404;
            } else {
                res.set_content(it->second, "application/json");
            }
        });
        server.Put(R"(/documents/([^/]+)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Checked before the lock and the write, so a refused request alters neither the
            // stored data nor the count. Reading needs no token here.
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            documents[req.matches[1].str() + "/" + req.matches[2].str()] = req.body;
            // Documents and images share this count, and a PUT that repeats the stored body counts
            // too. That is how a needless upload shows up in the second-publish test.
            ++puts;
            res.status = 204;
        });
        server.Get(R"(/images/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const auto it = images.find(req.matches[1].str());
            if (it == images.end()) {
                res.status = 404;
            } else {
                res.set_content(it->second, "image/png");
            }
        });
        server.Put(R"(/images/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorised(req, res)) return;
            std::lock_guard lock(mutex);
            images[req.matches[1].str()] = req.body;
            ++puts;
            res.status = 204;
        });
        // Turns off Nagle's algorithm, so that the small responses are not held back waiting for
        // acknowledgements.
        server.set_tcp_nodelay(true);
        // Binding is separate from listening so that the port is known before the thread starts.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks, so it gets its own thread. The constructor then waits until the server
        // runs, so the first request of a test finds it listening.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~FakeServer() override {
        // stop() makes the listening call return, which lets join() finish. Destroying a thread
        // that was not joined would terminate the test program.
        server.stop();
        thread.join();
    }

    std::string Url() const override { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    int Puts() const override { return puts; }

private:
    // Sets the 401 itself, so a handler only has to return on false. The header must match
    // exactly; a missing one reads as an empty string and is refused.
    bool Authorised(const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Authorization") == std::string("Bearer ") + kToken) return true;
        res.status = 401;
        return false;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::map<std::string, std::string> documents;
    std::map<std::string, std::string> images;
    // Atomic because the test thread reads it through Puts() without taking the mutex that the
    // handlers hold.
    std::atomic<int> puts{0};
};

// Gives each test a server that holds nothing yet and its own catalogue folder, so versions and
// uploads from one test cannot reach another.
class Publish : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "real") {
            // A skip in SetUp keeps the test body from running, so no test meets the backend
            // pointer while it is still null.
            if (!RealServer::Available()) GTEST_SKIP() << "brevanta-server is not built: " << RealServer::Binary();
            auto real = std::make_unique<RealServer>();
            // Checked before the pointer moves into backend, since Ready() and Log() are not part
            // of the Backend interface. A fatal failure here also keeps the body from running.
            ASSERT_TRUE(real->Ready()) << "brevanta-server did not start:\n" << real->Log();
            backend = std::move(real);
        } else {
            backend = std::make_unique<FakeServer>();
        }
        source = TestCatalogue::Valid();
        source.Write(folder.Path() / "catalogue");
        source.WritePictures(folder.Path() / "Images");
    }

    // Loads the catalogue from disk on every call, then publishes it. Publishing also writes
    // versions back into those files, so a later call starts from what the earlier one left unless
    // the test writes the source again.
    Publisher::Report Run(const std::string& token = kToken) {
        std::vector<Problem> problems;
        const auto catalogue = Catalogue::Load(folder.Path() / "catalogue", problems);
        EXPECT_TRUE(problems.empty());
        Publisher::Options options;
        options.serverUrl = backend->Url();
        options.token = token;
        options.images = folder.Path() / "Images";
        // The settings are built with the server's own address, which is why the published
        // timerURL is expected to start with it.
        options.settings.serverBase = backend->Url();
        return Publisher::Publish(catalogue, options);
    }

    // Reads a document back with the correct token, even when the publish under test used a wrong
    // one. A 404 becomes a JSON null, so tests can tell "not there" from a failed request, which
    // is reported.
    nlohmann::json Held(const std::string& id) {
        StudioApi api(backend->Url(), kToken);
        const auto result = api.Get(StudioApi::Path({"documents", "General", id}));
        if (result.status == 404) return nullptr;
        EXPECT_TRUE(result.ok) << result.error;
        // The false turns exceptions off: a body that is not JSON gives a discarded value instead
        // of ending the test by a throw.
        return nlohmann::json::parse(result.body, nullptr, false);
    }

    static int DatabaseVersion(const nlohmann::json& general) { return general["dbInfo"][0]["version"].get<int>(); }

    // Works out the expected number of uploads from the catalogue. It writes to a scratch folder
    // so that the versions saved in the working catalogue are not overwritten, and uses a set so
    // that a picture used twice counts once.
    std::size_t PictureCount() {
        TempFolder scratch;
        source.Write(scratch.Path());
        std::vector<Problem> problems;
        std::set<std::string> names;
        for (const auto& p : PictureList::Of(Catalogue::Load(scratch.Path(), problems))) names.insert(p.name);
        return names.size();
    }

    TempFolder folder;
    TestCatalogue source;
    std::unique_ptr<Backend> backend;
};

TEST_P(Publish, FirstPublishUploadsTheDocumentsAndEveryPicture) {
    const auto report = Run();
    ASSERT_TRUE(report.ok) << report.error;
    // With no document on the server to compare with, both count as changed.
    EXPECT_TRUE(report.databaseChanged);
    EXPECT_TRUE(report.generalChanged);
    EXPECT_EQ(static_cast<std::size_t>(report.imagesUploaded), PictureCount());
    // An empty server takes the catalogue's own versions.
    EXPECT_EQ(report.databaseVersion, 2);
    EXPECT_EQ(report.generalVersion, 3);

    const auto general = Held("generalData");
    EXPECT_EQ(general["generalDBVersion"], 3);
    EXPECT_EQ(DatabaseVersion(general), 2);
    EXPECT_EQ(general["timerURL"], backend->Url() + "get_time");
    const auto database = Held("data_worldwide");
    EXPECT_EQ(database["questions_list"].size(), 6u);
    EXPECT_EQ(database["questions_list"][4]["answerTxt"], "מכבי חיפה");

    StudioApi api(backend->Url(), kToken);
    const auto picture = api.Get("images/full_q_0102.png");
    ASSERT_TRUE(picture.ok) << picture.error;
    // Compares the whole bytes with the local file, so a picture cut short or altered on the way
    // would fail.
    EXPECT_EQ(picture.body, FileStore::ReadAll(folder.Path() / "Images" / "full_q_0102.png"));
}

TEST_P(Publish, SecondPublishOfTheSameCatalogueChangesNothing) {
    ASSERT_TRUE(Run().ok);
    const auto general = Held("generalData");
    const auto database = Held("data_worldwide");
    // Only the fake can count. The real server gives -1 both times, so there the proof lies in the
    // report and the unchanged documents.
    const int puts = backend->Puts();

    const auto again = Run();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.databaseChanged);
    EXPECT_FALSE(again.generalChanged);
    EXPECT_EQ(again.imagesUploaded, 0);
    // Unchanged pictures are counted too, so this shows that each one was looked at and not just
    // left out.
    EXPECT_EQ(static_cast<std::size_t>(again.imagesUnchanged), PictureCount());
    EXPECT_EQ(backend->Puts(), puts);
    EXPECT_EQ(Held("generalData"), general);
    EXPECT_EQ(Held("data_worldwide"), database);
}

TEST_P(Publish, ChangedAnswerRaisesTheDatabaseVersionByOne) {
    ASSERT_TRUE(Run().ok);
    const auto before = Held("generalData");

    // A change inside a question touches the database document and no picture, so no image may be
    // uploaded.
    source.levels[0]["questions"][0]["answerTxt"] = "LIONEL MESSI";
    source.Write(folder.Path() / "catalogue");
    // The writer of the test catalogue does not know the versions publishing
    // wrote back; put them back as the first publish left them.
    test::WriteText(folder.Path() / "catalogue" / "dbInfo.json", R"([{"code": "data_worldwide", "version": 2}])");
    const auto report = Run();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_TRUE(report.databaseChanged);
    EXPECT_EQ(report.imagesUploaded, 0);

    const auto after = Held("generalData");
    // From the first publish's 2 this makes 3, and the settings version below goes from 3 to 4.
    EXPECT_EQ(DatabaseVersion(after), DatabaseVersion(before) + 1);
    // dbInfo is part of the settings, and the game applies settings only when
    // their version rises.
    EXPECT_EQ(after["generalDBVersion"], before["generalDBVersion"].get<int>() + 1);
    // Puts the two fields that should differ back to their old values in a copy. If the rest then
    // equals the earlier document, nothing else in the settings moved.
    auto unchanged = after;
    unchanged["dbInfo"] = before["dbInfo"];
    unchanged["generalDBVersion"] = before["generalDBVersion"];
    EXPECT_EQ(unchanged, before);
    EXPECT_EQ(Held("data_worldwide")["questions_list"][0]["answerTxt"], "LIONEL MESSI");

    // The catalogue now carries the versions the server holds.
    const auto dbInfo = nlohmann::json::parse(*FileStore::ReadAll(folder.Path() / "catalogue" / "dbInfo.json"));
    EXPECT_EQ(dbInfo[0]["version"], DatabaseVersion(after));
    const auto general = nlohmann::json::parse(*FileStore::ReadAll(folder.Path() / "catalogue" / "generalData.json"));
    EXPECT_EQ(general["generalDBVersion"], after["generalDBVersion"]);
    // Publishes from the files just written back, without touching the source. The server's
    // settings must stay as they are, so the saved versions cause no further rise.
    EXPECT_TRUE(Run().ok);
    EXPECT_EQ(Held("generalData"), after);
}

TEST_P(Publish, StaleVersionsInTheCatalogueNeverLowerTheServers) {
    ASSERT_TRUE(Run().ok);
    source.levels[0]["questions"][0]["answerTxt"] = "LIONEL MESSI";
    source.Write(folder.Path() / "catalogue");
    ASSERT_TRUE(Run().ok);
    const auto held = Held("generalData");
    // The first publish left versions 2 and 3; the changed answer raised them to 3 and 4. The
    // numbers below build on these.
    ASSERT_EQ(DatabaseVersion(held), 3);
    ASSERT_EQ(held["generalDBVersion"], 4);

    // Another checkout of the catalogue, from before those publishes.
    source.dbInfo[0]["version"] = 1;
    // The content is the same as the server's and only the version numbers are older, so a
    // difference in version alone must not count as a change.
    source.generalData["generalDBVersion"] = 1;
    source.Write(folder.Path() / "catalogue");
    const auto same = Run();
    ASSERT_TRUE(same.ok) << same.error;
    EXPECT_FALSE(same.databaseChanged);
    EXPECT_FALSE(same.generalChanged);
    EXPECT_EQ(Held("generalData"), held);
    const auto general = nlohmann::json::parse(*FileStore::ReadAll(folder.Path() / "catalogue" / "generalData.json"));
    // The stale 1 in the file has been replaced by the server's 4.
    EXPECT_EQ(general["generalDBVersion"], 4);

    source.levels[0]["questions"][1]["answerTxt"] = "BAYERN";
    source.dbInfo[0]["version"] = 1;
    source.generalData["generalDBVersion"] = 1;
    source.Write(folder.Path() / "catalogue");
    const auto changed = Run();
    ASSERT_TRUE(changed.ok) << changed.error;
    // The rise starts from the server's versions: 3 + 1 = 4 for the database and 4 + 1 = 5 for the
    // settings. Counting from the catalogue's 1 would give 2, lower than the server already holds.
    EXPECT_EQ(changed.databaseVersion, 4);
    EXPECT_EQ(changed.generalVersion, 5);
}

TEST_P(Publish, ChangedSettingRaisesOnlyTheSettingsVersion) {
    ASSERT_TRUE(Run().ok);
    const auto before = Held("generalData");
    // This value belongs to the settings document alone, so the database version listed inside it
    // has to stay the same.
    source.generalData["hintCost"] = 60;
    source.Write(folder.Path() / "catalogue");
    const auto report = Run();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_FALSE(report.databaseChanged);
    const auto after = Held("generalData");
    EXPECT_EQ(after["hintCost"], 60);
    EXPECT_EQ(after["generalDBVersion"], before["generalDBVersion"].get<int>() + 1);
    EXPECT_EQ(DatabaseVersion(after), DatabaseVersion(before));
}

TEST_P(Publish, ChangedPictureIsTheOnlyUpload) {
    ASSERT_TRUE(Run().ok);
    // Replaces the file under its old name, so only its content can reveal the change. The
    // catalogue files are left alone, and neither version may rise.
    test::WriteText(folder.Path() / "Images" / "q_0103.png", test::Png(96, 96));
    const auto report = Run();
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(report.imagesUploaded, 1);
    // Asserted rather than expected, because the next line indexes the first note.
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(report.notes[0].find("q_0103.png replaces a picture"), std::string::npos) << report.notes[0];
    EXPECT_FALSE(report.databaseChanged);
    EXPECT_FALSE(report.generalChanged);
    StudioApi api(backend->Url(), kToken);
    EXPECT_EQ(api.Get("images/q_0103.png").body, test::Png(96, 96));
}

TEST_P(Publish, WrongTokenFailsAndLeavesTheServerAsItWas) {
    const auto report = Run("not-the-token");
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("token"), std::string::npos) << report.error;
    // The check above would also pass if the message printed the token, since "not-the-token"
    // contains "token". This one rules that out.
    EXPECT_EQ(report.error.find("not-the-token"), std::string::npos) << "the error must not show the token";
    // The server started empty, so a null here means that the refused publish stored no document.
    EXPECT_TRUE(Held("generalData").is_null());
    EXPECT_TRUE(Held("data_worldwide").is_null());
}

TEST_P(Publish, MissingPictureStopsBeforeAnythingIsSent) {
    std::filesystem::remove(folder.Path() / "Images" / "full_q_0202.png");
    const auto report = Run();
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.error.find("question 202"), std::string::npos) << report.error;
    EXPECT_NE(report.error.find("missing picture"), std::string::npos) << report.error;
    EXPECT_TRUE(Held("generalData").is_null());
    StudioApi api(backend->Url(), kToken);
    // This picture does exist locally. Its absence on the server shows that the missing one was
    // found before other pictures were sent.
    EXPECT_EQ(api.Get("images/q_0101.png").status, 404);
}

// The lambda uses the parameter as the test name's suffix, giving names that end in /real and
// /fake. These may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, Publish, testing::Values("real", "fake"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// What the players wrote, read back through the real server's studio listing.
TEST(StudioCommands, MessagesListsEveryWriteToUsDocument) {
    if (!RealServer::Available()) GTEST_SKIP() << "brevanta-server is not built: " << RealServer::Binary();
    RealServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    httplib::Client player("127.0.0.1", std::stoi(server.Url().substr(17)));
    // Both texts go to the same path, and the listing must still show two messages, so the second
    // write may not replace the first. The player sends no token.
    for (const char* text : {"Great game", "Please add more keepers"}) {
        const auto body = nlohmann::json{{"Language", "en"}, {"Database", "data_worldwide"}, {"Text", text}}.dump();
        const auto put = player.Put("/documents/WriteToUs/1766400000", body, "application/json");
        ASSERT_TRUE(put);
        ASSERT_LT(put->status, 300) << put->status;
    }
    StudioApi api(server.Url(), kToken);
    const auto listed = api.Get("documents/WriteToUs");
    ASSERT_TRUE(listed.ok) << listed.error;
    const auto text = ServerReports::Messages(listed.body);
    ASSERT_TRUE(text) << listed.body;
    EXPECT_NE(text->find("2 messages"), std::string::npos) << *text;
    EXPECT_NE(text->find("Great game"), std::string::npos) << *text;
    EXPECT_NE(text->find("Please add more keepers"), std::string::npos) << *text;
    // Writing is open to players, but the listing must refuse a wrong token.
    EXPECT_FALSE(StudioApi(server.Url(), "wrong").Get("documents/WriteToUs").ok);
}

// A report sent the way the game sends it shows in the studio's leaderboard view.
TEST(StudioCommands, LeaderboardShowsWhatPlayersReported) {
    if (!RealServer::Available()) GTEST_SKIP() << "brevanta-server is not built: " << RealServer::Binary();
    RealServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    StudioApi api(server.Url(), kToken);
    const auto periods = api.Get("studio/periods");
    ASSERT_TRUE(periods.ok) << periods.error;
    ASSERT_TRUE(ServerReports::Periods(periods.body)) << periods.body;
    // The period id comes from the server under "17", the type that the report and the leaderboard
    // query use, so both concern the same period whatever day the test runs.
    const auto week = nlohmann::json::parse(periods.body)["17"].get<std::string>();

    // ordered_json keeps the fields in the order written, where plain json would sort them by
    // name. Numbers travel as strings, and metadata is JSON text inside a string.
    const nlohmann::ordered_json report = {{"requestType", "updateLeaderboardQuiz"},
                                           {"type", "17"},
                                           {"userId", "player-1"},
                                           {"amount", "5"},
                                           {"seconderyAmount", "40"},
                                           {"country", "FR"},
                                           {"metadata", R"({"user_name":"blue_fox073","is_vip":"True"})"},
                                           {"leaderboardId", week},
                                           {"id", "0"}};
    const nlohmann::ordered_json batch = {{"packageName", "ANDROID_com.brevanta.football"},
                                          {"version", "1.0.0"},
                                          {"playerId", "player-1"},
                                          {"userType", "regular"},
                                          {"countryCode", "FR"},
                                          {"requests", nlohmann::ordered_json::array({report})}};
    httplib::Client player("127.0.0.1", std::stoi(server.Url().substr(17)));
    const auto posted = player.Post("/", batch.dump(), "application/json");
    ASSERT_TRUE(posted);
    ASSERT_EQ(posted->status, 200) << posted->body;

    const auto board = api.Get("studio/leaderboard?type=17&limit=10");
    ASSERT_TRUE(board.ok) << board.error;
    const auto text = ServerReports::Leaderboard(board.body);
    ASSERT_TRUE(text) << board.body;
    EXPECT_NE(text->find("period " + week + ", 1 row"), std::string::npos) << *text;
    // The row joins values from different places: the name comes from the nested metadata, while 5
    // is the report's amount.
    EXPECT_NE(text->find("1. blue_fox073  stars 5  country FR  player player-1"), std::string::npos) << *text;
}

// A gift sent with the command reaches the games the way they fetch it, once each.
TEST(StudioCommands, PushQueuesAGiftForOneGameOrForEveryGame) {
    if (!RealServer::Available()) GTEST_SKIP() << "brevanta-server is not built: " << RealServer::Binary();
    RealServer server;
    ASSERT_TRUE(server.Ready()) << server.Log();
    TempFolder folder;
    // The push command takes the path of a token file, not the token, so the test can change the
    // token later by rewriting this file.
    test::WriteText(folder.Path() / "token", std::string(kToken) + "\n");
    httplib::Client game("127.0.0.1", std::stoi(server.Url().substr(17)));
    // Parentheses matter here: they make strings of 32 equal characters. The third token is never
    // registered, so that a push to it can fail.
    const std::string first(32, 'a'), second(32, 'b'), unknown(32, 'c');
    // Registration comes before any push, since a push to every game is queued for the games known
    // then: two here, hence "queued 2" below.
    for (const auto& token : {first, second}) {
        const auto registered = game.Post("/push/register", nlohmann::json{{"token", token}}.dump(), "application/json");
        ASSERT_TRUE(registered);
        ASSERT_EQ(registered->status, 204) << registered->body;
    }
    // Reads what waits for one game without removing it. If no answer comes it returns a JSON
    // null, whose size is 0, and the failed expectation marks the test.
    auto fetch = [&game](const std::string& token) {
        const auto answer = game.Post("/push/fetch", nlohmann::json{{"token", token}}.dump(), "application/json");
        EXPECT_TRUE(answer && answer->status == 200);
        return answer ? nlohmann::json::parse(answer->body, nullptr, false)["messages"] : nlohmann::json();
    };
    // Runs the command in this process with string streams, returning the exit status and both
    // outputs so that each push can be judged separately.
    auto push = [&](std::string type, std::int64_t amount, std::string to, bool all) {
        PushCommand::Options options{server.Url(), (folder.Path() / "token").string(), std::move(type), amount,
                                     std::move(to), all};
        std::ostringstream out, err;
        const int status = PushCommand::Run(options, out, err);
        return std::tuple(status, out.str(), err.str());
    };

    const auto [toOne, oneOut, oneErr] = push("coins", 50, first, false);
    EXPECT_EQ(toOne, 0) << oneErr;
    EXPECT_EQ(oneOut, "queued 1 push message: 50 coins\n");
    const auto [toAll, allOut, allErr] = push("hints", 3, "", true);
    EXPECT_EQ(toAll, 0) << allErr;
    EXPECT_EQ(allOut, "queued 2 push messages: 3 hints\n");

    const auto messages = fetch(first);
    // The first game was sent both gifts, one by token and one through the push to all, and gets
    // them in the order they were queued. Amounts arrive as strings.
    ASSERT_EQ(messages.size(), 2u) << messages;
    EXPECT_EQ(messages[0]["type"], "coins");
    EXPECT_EQ(messages[0]["data"], "50");
    EXPECT_EQ(messages[1]["type"], "hints");
    EXPECT_EQ(messages[1]["data"], "3");
    // The second game has only the hints, as the coins were addressed to the first.
    EXPECT_EQ(fetch(second).size(), 1u);
    // Fetched again before the acknowledgement: still there; after it, gone.
    EXPECT_EQ(fetch(first).size(), 2u);
    // The inner braces make an array because their elements are not key and value pairs, while the
    // outer ones make an object.
    const nlohmann::json ack = {{"token", first}, {"ids", {messages[0]["id"], messages[1]["id"]}}};
    const auto acknowledged = game.Post("/push/ack", ack.dump(), "application/json");
    ASSERT_TRUE(acknowledged);
    EXPECT_EQ(acknowledged->status, 204);
    EXPECT_TRUE(fetch(first).empty());
    EXPECT_EQ(fetch(second).size(), 1u) << "another game's acknowledgement removes nothing of its own";

    const auto [missing, missingOut, missingErr] = push("coins", 5, unknown, false);
    EXPECT_EQ(missing, 1);
    EXPECT_NE(missingErr.find("no game registered that token"), std::string::npos) << missingErr;
    // From here the file no longer matches the server's token, so the next push is refused with
    // 401 although the game is registered.
    test::WriteText(folder.Path() / "token", "wrong\n");
    const auto [refused, refusedOut, refusedErr] = push("coins", 5, first, false);
    EXPECT_EQ(refused, 1);
    EXPECT_NE(refusedErr.find("401"), std::string::npos) << refusedErr;
    // The acknowledgement had emptied this list, so a message here could only come from the
    // refused push.
    EXPECT_TRUE(fetch(first).empty());
}

}  // namespace
}  // namespace studio
