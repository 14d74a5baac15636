// The gameplay screen in the real program, driven headless through its control interface with a
// fixed seed and device clock, offline (the studio server's address is a closed loopback port).
// Each scenario plays as a player would and then reads the save file the program wrote on quit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

namespace {

using nlohmann::json;

constexpr const char* kClosedServer = "http://127.0.0.1:9/";
constexpr long long kClock = 1'800'000'000;
const std::string kGameplay = "MainScene/Safe/Screens/Gameplay";

using test::ReadFile;

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// A loopback server that answers every request with 204: the connectivity probe finds the network
// while the studio server stays closed, so the device clock is the one in use.
class ProbeServer {
public:
    ProbeServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 16);
        thread = std::thread([this] {
            for (;;) {
                const int client = accept(listener, nullptr, nullptr);
                if (client < 0) return;
                char request[4096];
                (void)recv(client, request, sizeof request, 0);
                const char answer[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
                close(client);
            }
        });
    }
    ~ProbeServer() {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/healthz"; }

private:
    int listener = -1;
    int port = 0;
    std::thread thread;
};

class GameplayScenario : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("brevanta-gameplay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Runs the program on `commands` (quit is added) with the device clock at `clock`.
    std::vector<json> Run(std::vector<std::string> commands, long long clock = kClock) {
        commands.push_back("quit");
        const std::string probe = probeUrl.empty() ? std::string(kClosedServer) + "healthz" : probeUrl;
        const std::vector<json> answers =
            test::RunControlled("BREVANTA_PROBE_URL=" + probe + " " + BREVANTA_BINARY +
                                    " --headless --control --seed 5 --clock " + std::to_string(clock) +
                                    " --loading-time 0.5 --server " + kClosedServer + " --data-dir '" +
                                    (folder / "data").string() + "'",
                                commands, folder)
                .answers;
        for (const json& answer : answers)
            EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << answer.dump() << "\n" << Log();
        return answers;
    }
    std::string Log() const { return ReadFile(folder / "log.txt"); }

    // From the start to the question `question` of the first level on the map.
    std::vector<std::string> OpenQuestion(int question, bool firstRun) const {
        std::vector<std::string> commands = {"wait Loading 10"};
        if (firstRun) commands.insert(commands.end(), {"wait Loading/Accept 5", "tap Loading/Accept/AcceptButton"});
        commands.insert(commands.end(),
                        {"wait MainScene/Safe/Screens/Levels 40", "advance 1",
                         "tap MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content/Level 0", "advance 1",
                         "tap MainScene/Safe/Screens/Celebs/Scroll/Content/Cell " + std::to_string(question),
                         "wait " + kGameplay + "/Keyboard 5", "advance 0.5"});
        return commands;
    }

    std::filesystem::path SaveFile() const { return folder / "data" / "SaveFiles" / "game_data.json"; }
    json Profile() const { return json::parse(ReadFile(SaveFile()), nullptr, false); }
    json Levels() const {
        const json profile = Profile();
        if (!profile.is_object() || !profile.contains("level_data_base")) return json();
        return json::parse(profile["level_data_base"].get<std::string>(), nullptr, false);
    }
    // The saved question of the first level on the map (levels are stored in map order).
    json Question(int question) const {
        const json levels = Levels();
        if (!levels.is_array() || levels.empty()) return json();
        return levels[0]["levelProgresses"][0]["levels"][question];
    }
    void WriteQuestion(int question, const json& value) {
        json levels = Levels();
        levels[0]["levelProgresses"][0]["levels"][question] = value;
        json profile = Profile();
        profile["level_data_base"] = levels.dump();
        std::ofstream(SaveFile(), std::ios::trunc) << profile.dump();
    }
    void WriteProfile(const std::string& key, const json& value) {
        json profile = Profile();
        profile[key] = value;
        std::ofstream(SaveFile(), std::ios::trunc) << profile.dump();
    }
    void WriteDataBase(const std::string& key, const json& value) {
        json levels = Levels();
        levels[0][key] = value;
        WriteProfile("level_data_base", levels.dump());
    }

    // The key taps that spell `letters` on the saved keyboard of `question`.
    static std::vector<std::string> Spell(const json& question, const std::vector<std::string>& letters) {
        std::vector<bool> used(question["letters"].size(), false);
        std::vector<std::string> taps;
        for (const std::string& letter : letters) {
            for (std::size_t i = 0; i < used.size(); ++i) {
                if (used[i] || question["letters"][i].get<std::string>() != letter) continue;
                used[i] = true;
                taps.push_back("tap " + kGameplay + "/Keyboard/Key " + std::to_string(i));
                break;
            }
        }
        EXPECT_EQ(taps.size(), letters.size()) << question.dump();
        return taps;
    }
    static std::vector<std::string> Answer(const json& question) {
        std::vector<std::string> letters;
        for (const std::string& c : Characters(question["answer"].get<std::string>()))
            if (c != " " && c != "'" && c != "-" && c != "." && c != "\"" && c != "`" && c != "|") letters.push_back(c);
        return letters;
    }
    static int Count(const json& states, int state) {
        int count = 0;
        for (const json& s : states) count += s.get<int>() == state ? 1 : 0;
        return count;
    }

    // A first run that opens the question and quits, so its keyboard is drawn and saved.
    json FirstOpen(int question) {
        Run(OpenQuestion(question, true));
        const json saved = Question(question);
        EXPECT_TRUE(saved.is_object() && saved["letters"].is_array()) << Log();
        return saved;
    }

    std::filesystem::path folder;
    // Empty: the probe goes to the closed port too, and the game is offline.
    std::string probeUrl;
};

TEST_F(GameplayScenario, SolvingFromTheFirstTapEarnsTheStar) {
    const json question = FirstOpen(0);
    std::vector<std::string> commands = OpenQuestion(0, false);
    for (const auto& tap : Spell(question, Answer(question))) commands.push_back(tap);
    commands.push_back("advance 1");
    Run(commands);
    const json solved = Question(0);
    EXPECT_TRUE(solved["isDone"].get<bool>()) << Log();
    EXPECT_EQ(Count(solved["wordColorState"], 2), static_cast<int>(Answer(question).size()));
    EXPECT_EQ(Levels()[0]["stars"].get<int>(), 1);
    EXPECT_EQ(Levels()[0]["questionSolved"].get<int>(), 1);
}

TEST_F(GameplayScenario, AFailedAttemptCostsAHeartAndTheKeysComeBackAfterASecond) {
    const json question = FirstOpen(0);
    std::vector<std::string> letters = Answer(question);
    std::rotate(letters.begin(), letters.begin() + 1, letters.end());
    std::vector<std::string> commands = OpenQuestion(0, false);
    for (const auto& tap : Spell(question, letters)) commands.push_back(tap);
    commands.push_back("tree " + kGameplay + "/Block");
    commands.push_back("advance 1.2");
    commands.push_back("tree " + kGameplay + "/Block");
    const std::vector<json> answers = Run(commands);
    const json failed = Question(0);
    EXPECT_EQ(failed["lifeNum"].get<int>(), question["lifeNum"].get<int>() - 1) << Log();
    EXPECT_FALSE(failed["isDone"].get<bool>());
    // Every tile that is not green is empty again, and the refill runs by the device clock.
    for (std::size_t t = 0; t < failed["word"].size(); ++t)
        if (failed["wordColorState"][t].get<int>() != 2) {
            EXPECT_EQ(failed["word"][t].get<std::string>(), std::string(1, '\0')) << t;
        }
    EXPECT_GT(failed["timeNextLifeLocal"].get<long long>(), kClock);
    // The input blocker stood during the pause and went away after it.
    ASSERT_GE(answers.size(), 3u);
    const json& during = answers[answers.size() - 4];
    const json& after = answers[answers.size() - 2];
    ASSERT_TRUE(during.contains("nodes") && after.contains("nodes"));
    EXPECT_TRUE(during["nodes"][0]["active"].get<bool>());
    EXPECT_FALSE(after["nodes"][0]["active"].get<bool>());
}

TEST_F(GameplayScenario, HeartsRunOutAndComeBackAcrossARestart) {
    ProbeServer probe;
    probeUrl = probe.Url();
    json question = FirstOpen(0);
    question["lifeNum"] = 0;
    question["timeNextLifeURL"] = 0;
    question["timeNextLifeLocal"] = kClock + 60;
    WriteQuestion(0, question);
    // Out of hearts: a tap opens the popup and moves nothing.
    std::vector<std::string> commands = OpenQuestion(0, false);
    // The first time hearts run out a tutorial explains them; a tap puts it away.
    commands.insert(commands.end(), {"tap " + kGameplay + "/LifeTutorial", "advance 0.2"});
    commands.push_back(Spell(question, {Answer(question).front()}).front());
    commands.push_back("advance 0.5");
    commands.push_back("tree MainScene/PopUps/out_of_hearts");
    const std::vector<json> answers = Run(commands);
    EXPECT_EQ(Question(0)["lifeNum"].get<int>(), 0);
    EXPECT_EQ(Question(0)["word"], question["word"]);
    ASSERT_GE(answers.size(), 2u);
    EXPECT_TRUE(answers[answers.size() - 2].contains("nodes")) << Log();
    // Restarted later, the hearts that fell due meanwhile are there: two just after the second
    // interval, and the whole pool once eight intervals have passed.
    const json settings = json::parse(ReadFile(folder / "data" / "SaveFiles" / "cloud_data.json"), nullptr, false);
    const long long refill = settings["min_to_hearts_refill"].get<long long>();
    ASSERT_GT(refill, 0);
    Run(OpenQuestion(0, false), kClock + 60 + refill + 1);
    EXPECT_EQ(Question(0)["lifeNum"].get<int>(), 2) << Log();
    EXPECT_EQ(Question(0)["timeNextLifeLocal"].get<long long>(), kClock + 60 + 2 * refill);
    // By then the first run's 15-minute reminder has passed too: its come-back bonus opens on
    // the map first and is collected.
    std::vector<std::string> later = OpenQuestion(0, false);
    later.insert(later.begin() + 3, {"wait MainScene/PopUps/notifications 5",
                                     "tap MainScene/PopUps/notifications/Dialog/Body/Collect", "advance 1"});
    Run(later, kClock + 60 + 8 * refill);
    EXPECT_EQ(Question(0)["lifeNum"].get<int>(), 8) << Log();
    EXPECT_EQ(Question(0)["timeNextLifeLocal"].get<long long>(), 0);
    const json bonuses = json::parse(Profile()["retention_notification_objects"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(bonuses.is_array()) << Profile();
    EXPECT_EQ(bonuses[0]["notificationName"], "Day0");
    EXPECT_TRUE(bonuses[0]["isTookBonus"].get<bool>()) << bonuses;
}

TEST_F(GameplayScenario, HintsUseTheFreeHintsAndThenCoins) {
    FirstOpen(1);
    WriteProfile("free_hints_amount", 1);
    WriteProfile("coins", 100);
    std::vector<std::string> commands = OpenQuestion(1, false);
    commands.insert(commands.end(), {"tap " + kGameplay + "/BottomBar/HintFree", "advance 0.2",
                                     "tap " + kGameplay + "/BottomBar/HintCoin", "advance 0.2"});
    Run(commands);
    const json profile = Profile();
    EXPECT_EQ(profile["free_hints_amount"].get<int>(), 0) << Log();
    EXPECT_EQ(profile["coins"].get<int>(), 50);
    EXPECT_EQ(profile["total_hints_used"].get<int>(), 2);
    EXPECT_EQ(Count(Question(1)["wordColorState"], 2), 2);
}

TEST_F(GameplayScenario, TheSixthSolveBringsAPresentThatTheClaimPays) {
    const json question = FirstOpen(0);
    WriteDataBase("questionSolved", 5);
    WriteProfile("coins", 0);
    std::vector<std::string> commands = OpenQuestion(0, false);
    for (const auto& tap : Spell(question, Answer(question))) commands.push_back(tap);
    commands.insert(commands.end(), {"advance 0.6", "tap " + kGameplay + "/Skip", "advance 2",
                                     "tap " + kGameplay + "/Finish/Claim/NoThanks", "advance 3"});
    Run(commands);
    const int coins = Profile()["coins"].get<int>();
    EXPECT_GE(coins, 1) << Log();
    EXPECT_EQ(Levels()[0]["questionSolved"].get<int>(), 6);
}

TEST_F(GameplayScenario, AHalfPlayedBoardIsFoundAsItWasLeft) {
    const json question = FirstOpen(2);
    const std::vector<std::string> letters = Answer(question);
    std::vector<std::string> commands = OpenQuestion(2, false);
    for (const auto& tap : Spell(question, {letters[0], letters[1]})) commands.push_back(tap);
    Run(commands);
    const json left = Question(2);
    EXPECT_EQ(left["word"][0].get<std::string>(), letters[0]) << Log();
    EXPECT_EQ(left["word"][1].get<std::string>(), letters[1]);
    commands = OpenQuestion(2, false);
    commands.push_back("tree " + kGameplay + "/Board");
    const std::vector<json> answers = Run(commands);
    EXPECT_EQ(Question(2), left);
    // The tiles show the letters again.
    std::vector<std::string> shown;
    for (const json& answer : answers)
        if (answer.contains("nodes"))
            for (const json& node : answer["nodes"])
                if (node["path"].get<std::string>().find("/Tile ") != std::string::npos &&
                    node["name"].get<std::string>() == "Letter" && !node.value("text", "").empty())
                    shown.push_back(node["text"]);
    EXPECT_EQ(shown, (std::vector<std::string>{letters[0], letters[1]}));
}

// The wheel button beside the picture leads to the wheel screen; back from there returns to the
// same board, which the rest of the answer then solves.
TEST_F(GameplayScenario, TheWheelButtonLeadsToTheWheelAndBackToTheSameBoard) {
    const json question = FirstOpen(2);
    const std::vector<std::string> letters = Answer(question);
    std::vector<std::string> commands = OpenQuestion(2, false);
    const std::vector<std::string> taps = Spell(question, letters);
    commands.insert(commands.end(), taps.begin(), taps.begin() + 2);
    commands.insert(commands.end(), {"tap " + kGameplay + "/Wheel/Button", "wait MainScene/Safe/Screens/LuckyWheel 5",
                                     "advance 0.5", "tree " + kGameplay, "key back", "wait " + kGameplay + "/Keyboard 5",
                                     "advance 0.5"});
    commands.insert(commands.end(), taps.begin() + 2, taps.end());
    commands.push_back("advance 1");
    const std::vector<json> answers = Run(commands);
    // On the wheel the gameplay screen was hidden.
    bool sawHiddenGameplay = false;
    for (const json& answer : answers)
        if (answer.contains("nodes") && !answer["nodes"].empty() && answer["nodes"][0]["path"] == kGameplay)
            sawHiddenGameplay = !answer["nodes"][0]["active"].get<bool>();
    EXPECT_TRUE(sawHiddenGameplay) << Log();
    const json solved = Question(2);
    EXPECT_TRUE(solved["isDone"].get<bool>()) << Log();
    EXPECT_EQ(Levels()[0]["stars"].get<int>(), 1);
}

TEST_F(GameplayScenario, SolvingALevelsLastQuestionPaysTheLevelRewardOnTheMap) {
    const json last = FirstOpen(11);
    json levels = Levels();
    json& level = levels[0]["levelProgresses"][0];
    for (int q = 0; q < 11; ++q) level["levels"][q]["isDone"] = true;
    level["doneCount"] = 11;
    WriteProfile("level_data_base", levels.dump());
    const int coins = Profile()["coins"];

    std::vector<std::string> commands = OpenQuestion(11, false);
    for (const auto& tap : Spell(last, Answer(last))) commands.push_back(tap);
    // The celebration, then next: the level is done, so the map, where its reward waits.
    commands.insert(commands.end(), {"advance 0.6", "tap " + kGameplay + "/Skip", "advance 1",
                                     "tap " + kGameplay + "/Finish/Next", "wait MainScene/PopUps/level_completed 5",
                                     "wait MainScene/PopUps/level_completed/Dialog/Body/NoThanks 10",
                                     "tap MainScene/PopUps/level_completed/Dialog/Body/NoThanks", "advance 2"});
    Run(commands);
    const json saved = Levels()[0]["levelProgresses"][0];
    EXPECT_EQ(saved["levelState"], 1) << "done";
    EXPECT_EQ(Profile()["level_completed"], -1) << "paid once";
    const json settings = json::parse(ReadFile(folder / "data" / "SaveFiles" / "cloud_data.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object() && settings.contains("level_complete_reward")) << Log();
    EXPECT_EQ(Profile()["coins"].get<int>(), coins + settings["level_complete_reward"].get<int>()) << Log();
}

}  // namespace
