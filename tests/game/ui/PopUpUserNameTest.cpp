// The leaderboard name popup: which characters can be typed, which names OK takes, the refused words checked
// against real first names and the catalogue, and the popup on the real main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FakeHttp.h"
#include "engine/ui/InputField.h"
#include "game/features/VantoroApi.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/services/EventsManager.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/startup/ServicesBootstrap.h"
#include "game/startup/UserNamesData.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/PopUpUserName.h"
#include "tests/game/ui/MainSceneFixture.h"

namespace game {
namespace {

// Works byte by byte. The parameter is an unsigned char because tolower is undefined for negative
// values, which the bytes of accented UTF-8 letters can be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The first refused word found inside `text`, or nothing.
std::string RefusedWordIn(const std::string& text) {
    // Only the text is lowered, so a listed word with a capital letter could never match; a test
    // below requires the list to be in lower case. The first match is by list order, not by
    // position in the text.
    const std::string lower = Lower(text);
    for (std::string_view word : PopUpUserName::badWords)
        if (lower.find(word) != std::string::npos) return std::string(word);
    return {};
}

TEST(PopUpUserNameRules, NamesOkTakesAndRefuses) {
    // Outer spaces do not count towards the minimum of two characters, so "A   " is refused and "
    // AB  " passes. Length is counted in characters, not bytes: "É" is two bytes but one
    // character, and is refused. Refused words match in any letter case and inside longer words.
    const std::pair<const char*, bool> cases[] = {
        {"AB", true},
        {"  AB  ", true},
        {"A", false},
        {"A   ", false},
        {"   A", false},
        {"", false},
        {"     ", false},
        {"É", false},
        {"ÉÑ", true},  // two characters, four bytes
        {"RONALDO_7", true},
        {"FUCK", false},
        {"fUcK", false},
        {"MOTHERFUCKER", false},
        {"XXBITCHXX", false},
        {"the bullshit fc", false},
        {"HITLER88", false},
        {"SHIT", true},      // "shit" alone is left out: it is part of Kshitij
        {"KSHITIJ", true},
        {"SCUNTHORPE", false},  // the substring rule stands
        {"DICK", true},
        {"ANALIA", true},
    };
    for (const auto& [name, accepted] : cases) EXPECT_EQ(PopUpUserName::IsAcceptedName(name), accepted) << name;
}

TEST(PopUpUserNameRules, OnlyTheAllowedCharactersStayAndLeavingTheFieldMakesThemCapitals) {
    // The literal "a\xff" "b" is split in two because a hex escape takes every hex digit that
    // follows, and b is one. The byte 0xff is not valid UTF-8 and must be dropped without losing
    // its neighbours.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // typed, kept, in capitals
        {"ana", "ana", "ANA"},
        {"José Müller", "José Müller", "JOSÉ MÜLLER"},
        {"ñandú çà", "ñandú çà", "ÑANDÚ ÇÀ"},
        {"a\"b", "ab", "AB"},
        {"<script>", "script", "SCRIPT"},
        {"a{}[];:'b", "ab", "AB"},
        {"x_1!|?@#$%^&*()+", "x_1!|?@#$%^&*()+", "X_1!|?@#$%^&*()+"},
        {"אבג", "", ""},
        {"مرحبا", "", ""},
        {"名前", "", ""},
        {"😀a", "a", "A"},
        {"ß", "", ""},
        {"a\xff" "b", "ab", "AB"},
        {"tab\there", "tabhere", "TABHERE"},
    };
    for (const auto& [typed, kept, capitals] : cases) {
        EXPECT_EQ(PopUpUserName::RemoveDisallowed(typed), kept) << typed;
        // Capitals are made from the kept text, not the typed one, in the order the popup applies
        // the two steps.
        EXPECT_EQ(PopUpUserName::ToUpper(kept), capitals) << typed;
    }
}

// Guards the list from both sides: each word must be refused on its own, and none may block a real
// first name. A word added to the list that is part of a name in the file fails here.
TEST(PopUpUserNameRules, RefusedWordsAreLowerCaseAndNoneIsInACommonFirstName) {
    for (std::string_view word : PopUpUserName::badWords) {
        EXPECT_EQ(Lower(std::string(word)), word);
        EXPECT_FALSE(PopUpUserName::IsAcceptedName(word)) << word;
    }
    std::ifstream file(std::string(BREVANTA_TEST_DATA_DIR) + "/common-first-names.txt");
    ASSERT_TRUE(file) << "no list of first names";
    int names = 0;
    for (std::string name; std::getline(file, name);) {
        // Blank lines and lines starting with # are not names and do not count towards the minimum
        // below.
        if (name.empty() || name.front() == '#') continue;
        ++names;
        EXPECT_EQ(RefusedWordIn(name), "") << name;
        EXPECT_TRUE(PopUpUserName::IsAcceptedName(name)) << name;
    }
    // Without a minimum, an empty or cut-off file would let the test pass having checked next to
    // nothing.
    EXPECT_GE(names, 300);
}

// The real main scene with a fake HTTP client behind the leaderboard and a recorder behind the
// analytics, so tests can read what the popup causes to be sent and logged.
class PopUpUserNameTest : public testing::MainSceneFixture {
protected:
    PopUpUserNameTest() {
        // This flag and the analytics sink are static, so they outlive the fixture. The destructor
        // puts both back, and the sink must be detached before the analytics member it points to
        // is destroyed.
        ServicesBootstrap::isServicesInit = true;
        EventsManager::UseSink(&analytics);
        api = &world.SceneRoot().CreateChild("VantoroApi").AddComponent<VantoroApi>(http, "http://leaderboard.test/");
    }
    ~PopUpUserNameTest() override {
        EventsManager::UseSink(nullptr);
        ServicesBootstrap::isServicesInit = false;
    }

    // Null both when no popup is open and when the open one is of another type.
    PopUpUserName* Popup() { return dynamic_cast<PopUpUserName*>(CurrentPopup()); }
    // The text goes in through the world's input, so it reaches whichever field has the focus and
    // passes through the field's filtering, unlike SetText in the tests below.
    void Type(const std::string& text) {
        world.TextInput(text);
        Step();
    }
    void OpenLeaderboard(MainMenuController& menu) {
        menu.GoToScreen(Screens::leaderBoard);
        Step(20);
    }

    // Every request sent so far, batch after batch.
    std::vector<nlohmann::json> Sent() const {
        // A post body holds a batch with a requests array. Flattening the batches lets tests count
        // requests however they were grouped: two posts with one and two requests give three
        // entries.
        std::vector<nlohmann::json> sent;
        for (const auto& post : http.Requests()) {
            const nlohmann::json batch = nlohmann::json::parse(post.body);
            for (const auto& request : batch["requests"]) sent.push_back(request);
        }
        return sent;
    }

    engine::FakeHttp http;
    VantoroApi* api = nullptr;
    RecordingAnalyticsSink analytics;
};

TEST_F(PopUpUserNameTest, NoWordOfTheCatalogueOrOfGeneratedNamesHoldsARefusedWord) {
    int answers = 0;
    for (const LevelsDataBase& dataBase : GameData::Instance().levelsDataBase)
        for (const LevelProgress& level : dataBase.levelProgresses)
            for (const QuestionProgress& question : level.levels) {
                ++answers;
                EXPECT_EQ(RefusedWordIn(question.answer), "") << question.answer;
            }
    // Shows that the packaged catalogue was really loaded; with an empty one the loops above would
    // check nothing.
    EXPECT_GT(answers, 100);
    ASSERT_TRUE(UserNamesData::LoadUserNames());
    // A generated name is two words joined by "_" and digits, none of which a refused word holds: the words decide.
    for (const auto* list : {&UserNamesData::userData->first_word, &UserNamesData::userData->second_word})
        for (const std::string& word : *list) EXPECT_EQ(RefusedWordIn(word), "") << word;
    EXPECT_TRUE(PopUpUserName::IsAcceptedName(UserNamesData::GetRandomName()));
}

TEST_F(PopUpUserNameTest, FirstVisitAsksForANameLoadsNothingAndLeavingReturnsToTheMap) {
    MainMenuController& menu = Open();
    OpenLeaderboard(menu);
    PopUpUserName* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isFirstEnterLeaderboard);
    EXPECT_FALSE(popup->canClosePopUp);
    EXPECT_EQ(popup->userNameText->GetText(), "");  // "default" is no name
    EXPECT_TRUE(popup->userNameText->Focused());
    // A second and a half of frames gives any request the screen might make the time to go out.
    Step(90);
    // Only the start-up's id checks went out; the screen asked for nothing.
    ASSERT_EQ(Sent().size(), 3u);
    for (const auto& request : Sent()) EXPECT_EQ(request["requestType"], "getLeaderboardIdService");
    EXPECT_FALSE(Shown(std::string(kScreens) + "/Leaderboard/Block"));

    // The close button works here although canClosePopUp is false, but it also leads back to the
    // map. Neither the name nor isEnterLeaderBoard is stored, so the profile still counts as
    // unnamed.
    Tap("MainScene/PopUps/user_name/Dialog/Close");
    Step(30);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_EQ(CurrentPopup(), nullptr);
    EXPECT_FALSE(GameData::Instance().isEnterLeaderBoard);
    EXPECT_EQ(GameData::Instance().userName, "default");
}

TEST_F(PopUpUserNameTest, TypingKeepsOnlyAllowedCharactersAndOkRefusesUntilTheNameIsGood) {
    MainMenuController& menu = Open();
    OpenLeaderboard(menu);
    PopUpUserName* popup = Popup();
    ASSERT_NE(popup, nullptr);
    // The quote and the brace are typed on their own, so each is filtered as it arrives and the
    // text typed before it must stay.
    Type("Jo");
    Type("\"");
    Type("{");
    EXPECT_EQ(popup->userNameText->GetText(), "Jo");
    Type("sé");
    EXPECT_EQ(popup->userNameText->GetText(), "José");

    // One character is below the minimum, so OK shows the highlight and leaves the popup open.
    popup->userNameText->SetText("X");
    popup->OKButton();
    EXPECT_TRUE(popup->placeHolderBG->ActiveSelf());
    EXPECT_EQ(CurrentPopup(), popup);
    Type("x");  // typing hides the highlight
    EXPECT_FALSE(popup->placeHolderBG->ActiveSelf());

    // Long enough, but it holds a refused word in mixed case; the stored name must stay as it was.
    popup->userNameText->SetText("ThebastardS");
    popup->OKButton();
    EXPECT_TRUE(popup->placeHolderBG->ActiveSelf());
    EXPECT_EQ(GameData::Instance().userName, "default");

    world.SetFocus(nullptr);  // leaving the field: capitals
    popup->userNameText->SetText("José 10");
    // The focus is already gone when the text is set, so the handler is called directly to make
    // the capitals.
    popup->OnFieldFocusLost(popup->userNameText->GetText());
    EXPECT_EQ(popup->userNameText->GetText(), "JOSÉ 10");
    Step(90);
    // Counted after 90 frames, so that start-up requests still on their way are not taken for
    // those caused by OK.
    const std::size_t sentBefore = Sent().size();
    Tap("MainScene/PopUps/user_name/Dialog/Body/OK");
    EXPECT_EQ(GameData::Instance().userName, "JOSÉ 10");
    EXPECT_TRUE(GameData::Instance().isEnterLeaderBoard);
    // Exactly one event: the two refused attempts above must not have logged any.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "leader_board_open");
    // The screen loads at once with the new name: the three periods are reported.
    Step(90);
    const std::vector<nlohmann::json> sent = Sent();
    ASSERT_EQ(sent.size(), sentBefore + 3);
    EXPECT_EQ(sent.back()["requestType"], "updateLeaderboardQuiz");
    // The metadata field is a string that itself holds JSON, so it needs a second parse.
    EXPECT_EQ(nlohmann::json::parse(sent.back()["metadata"].get<std::string>())["user_name"], "JOSÉ 10");
    EXPECT_EQ(CurrentPopup(), nullptr);
    EXPECT_EQ(menu.currentScreen, Screens::leaderBoard);
}

TEST_F(PopUpUserNameTest, TheRandomButtonProposesAGeneratedName) {
    MainMenuController& menu = Open();
    OpenLeaderboard(menu);
    PopUpUserName* popup = Popup();
    ASSERT_NE(popup, nullptr);
    Tap("MainScene/PopUps/user_name/Dialog/Body/RandomName");
    Step(2);
    const std::string name = popup->userNameText->GetText();
    EXPECT_NE(name.find('_'), std::string::npos) << name;
    // The proposal must pass the typing filter unchanged, or the field would hold a different name
    // from the generated one.
    EXPECT_EQ(PopUpUserName::RemoveDisallowed(name), name);
    EXPECT_TRUE(PopUpUserName::IsAcceptedName(name));
}

TEST_F(PopUpUserNameTest, ANamedPlayerRenamesFromTheirRowAndCanCloseTheNamePopup) {
    // Set before the scene opens, so the leaderboard finds a named player and shows no popup by
    // itself.
    GameData::Instance().isEnterLeaderBoard = true;
    GameData::Instance().userName = "OLD NAME";
    MainMenuController& menu = Open();
    OpenLeaderboard(menu);
    EXPECT_EQ(CurrentPopup(), nullptr);
    ASSERT_NE(LeaderBoardScreen::Instance, nullptr);
    // False marks this as a rename rather than a first visit, which is what lets the popup be
    // closed without leaving the leaderboard.
    PopUpUserName* popup = PopUpUserName::Open(false);
    Step(30);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->canClosePopUp);
    EXPECT_EQ(popup->userNameText->GetText(), "OLD NAME");
    Tap("MainScene/PopUps/user_name/Dialog/Close");
    Step(30);
    EXPECT_EQ(CurrentPopup(), nullptr);
    EXPECT_EQ(menu.currentScreen, Screens::leaderBoard);  // only the first visit leaves with the popup
}

TEST_F(PopUpUserNameTest, TheMapsEntryInvitesThePlayerInUntilTheyHaveANameAndIsTheLeaderboardAfter) {
    MainMenuController& menu = Open();
    const std::string name = "MainScene/Safe/Screens/Levels/Entries/Leaderboard/Name";
    const Label* label = Node(name).GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    // Compares the address of the key, not the displayed text, so the check does not depend on the
    // language in use.
    EXPECT_EQ(&label->Key(), &Languagecontroller::champions_quiz_unlock_enter);

    OpenLeaderboard(menu);
    PopUpUserName* popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->userNameText->SetText("NEW PLAYER");
    popup->OKButton();
    Step(30);
    menu.GoToScreen(Screens::levels);
    Step(20);
    // The label found before the visit is read again: the same component must have switched its
    // key once the name was accepted, without the scene being reopened.
    EXPECT_EQ(&label->Key(), &Languagecontroller::leaderboard_title);
}

}  // namespace
}  // namespace game
