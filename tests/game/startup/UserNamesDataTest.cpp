/*
 * Checks random user names from the word lists to the input field they fill. The lists live in the
 * static UserNamesData::userData, which tests set or reset before use and reset again at the end.
 * One test draws names directly, one feeds malformed lists to the parser, and one runs a frame
 * loop so that the lists load on demand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "engine/core/ManualClock.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/UserNamesData.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

// "Blue" or "RED" with "Fox" must give names such as blue_fox007. The seed is fixed, so the draws
// repeat from run to run. With 1000 possible endings, 5000 even draws miss about 7 on average,
// which leaves a wide margin above 950.
TEST(UserNamesData, NamesAreTwoLowerCaseWordsAndThreeIndependentDigits) {
    UserNamesData::userData = UserData{{"Blue", "RED"}, {"Fox"}};
    engine::Random random(11);
    std::set<std::string> endings;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = UserNamesData::GetRandomName(random);
        ASSERT_TRUE(std::regex_match(name, std::regex("(blue|red)_fox[0-9]{3}"))) << name;
        endings.insert(name.substr(name.size() - 3));
    }
    // Leading zeros and every other ending turn up.
    EXPECT_GT(endings.size(), 950u);
    EXPECT_TRUE(endings.contains("007") || endings.contains("000") || endings.contains("042"));
    UserNamesData::userData.reset();
}

TEST(UserNamesData, ListsThatAreNotTwoNonEmptyWordListsAreRefused) {
    using nlohmann::json;
    // In order: null, an array, a missing second list, an empty list, a word that is not a string,
    // and an empty word.
    const json bad[] = {json(), json::array(), json{{"first_word", {"a"}}},
                        json{{"first_word", json::array()}, {"second_word", {"b"}}},
                        json{{"first_word", {"a", 3}}, {"second_word", {"b"}}},
                        json{{"first_word", {""}}, {"second_word", {"b"}}}};
    for (const json& resource : bad) EXPECT_FALSE(UserData::FromJson(resource)) << resource.dump();
    EXPECT_TRUE(UserData::FromJson(json{{"first_word", {"a"}}, {"second_word", {"b"}}}));
}

TEST(UserNamesData, TheFirstRequestFillsTheFieldOnceTheListsHaveLoaded) {
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    engine::World world(loop);
    loop.MakeCurrent();
    loop.SetPhases({.update = [&](double dt) { world.Update(dt); }, .destroyDeferred = [&] { world.DestroyPending(); }});
    engine::Node& node = world.SceneRoot().CreateChild("Name");
    auto& display = node.CreateChild("Text").AddComponent<engine::Text>();
    auto& field = node.AddComponent<engine::InputField>(display);
    UserNamesData::userData.reset();
    UserNamesData::GenerateRandomNamePopUp(field);
    // No lists are loaded yet, so the request leaves the field empty and the frames below complete
    // it.
    EXPECT_TRUE(field.GetText().empty());
    clock.Advance(1.0 / 60);
    loop.RunFrame();
    clock.Advance(1.0 / 60);
    loop.RunFrame();
    EXPECT_FALSE(field.GetText().empty());  // the packaged lists of this build
    const std::string first = field.GetText();
    UserNamesData::GenerateRandomNamePopUp(field);
    EXPECT_NE(field.GetText(), first);  // at once this time (a repeat has odds of about one in a million)
    world.ClearScene();
    UserNamesData::userData.reset();
}

}  // namespace
}  // namespace game
