/*
 * Feeds JSON text to AdInventory::Parse and checks how far a mistake reaches. A wrong outer shape
 * makes the whole answer count for nothing, while a bad clip in a well-formed answer is dropped
 * alone and its neighbours stay. What survives then decides whether the inventory can fill a
 * request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/features/AdInventory.h"

namespace game {
namespace {

const std::string kGoal = R"j({"name":"ad_goal.png","rows":2,"extraFrames":3,"seconds":8,"link":"https://example.org/a"})j";

// Both arguments are pasted in as raw JSON: `clips` is a comma-separated run of objects, or empty
// for an empty list, and `fill` is a literal such as true or false.
std::string WithClips(const std::string& clips, const char* fill = "true") {
    return std::string(R"j({"fill":)j") + fill + R"j(,"clips":[)j" + clips + "]}";
}

TEST(AdInventory, AWellFormedInventoryIsReadWhole) {
    const auto inventory = AdInventory::Parse(WithClips(kGoal + R"j(,{"name":"still.png","rows":0,"seconds":5})j"));
    ASSERT_TRUE(inventory);
    EXPECT_TRUE(inventory->fill);
    ASSERT_EQ(inventory->clips.size(), 2u);
    const HouseAdClip& goal = inventory->clips[0];
    EXPECT_EQ(goal.name, "ad_goal.png");
    EXPECT_EQ(goal.rows, 2);
    EXPECT_EQ(goal.extraFrames, 3);
    EXPECT_EQ(goal.seconds, 8);
    EXPECT_EQ(goal.link, "https://example.org/a");
    // The second clip leaves out `extraFrames` and `link`; both are optional and read as 0 and
    // empty.
    EXPECT_EQ(inventory->clips[1].extraFrames, 0);
    EXPECT_TRUE(inventory->clips[1].link.empty());
}

// The last body is 100 nested arrays: the brackets balance, so it is valid JSON, but the outermost
// value is not an object.
TEST(AdInventory, AMalformedAnswerIsIgnoredWhole) {
    for (const std::string& body : std::vector<std::string>{"", "not json", "[]", R"j({"clips":[]})j", R"j({"fill":"yes","clips":[]})j",
                                   R"j({"fill":true,"clips":{}})j", std::string(100, '[') + std::string(100, ']')}) {
        EXPECT_FALSE(AdInventory::Parse(body)) << body;
    }
}

TEST(AdInventory, AHostileClipIsLeftOutAndTheRestKept) {
    const struct {
        const char* what;
        std::string clip;
    } cases[] = {
        {"a folder in the name", R"j({"name":"../../.ssh/id","rows":2,"seconds":8})j"},
        {"an absolute name", R"j({"name":"/etc/passwd","rows":2,"seconds":8})j"},
        {"no name", R"j({"rows":2,"seconds":8})j"},
        {"a script link", R"j({"name":"a.png","rows":2,"seconds":8,"link":"javascript:alert(1)"})j"},
        {"a file link", R"j({"name":"a.png","rows":2,"seconds":8,"link":"file:///etc/passwd"})j"},
        {"a link with a blank", R"j({"name":"a.png","rows":2,"seconds":8,"link":"https://a b"})j"},
        {"a link that is a number", R"j({"name":"a.png","rows":2,"seconds":8,"link":5})j"},
        {"too many rows", R"j({"name":"a.png","rows":21,"seconds":8})j"},
        {"negative rows", R"j({"name":"a.png","rows":-1,"seconds":8})j"},
        {"empty cells in a still", R"j({"name":"a.png","rows":0,"extraFrames":2,"seconds":8})j"},
        {"no length", R"j({"name":"a.png","rows":2})j"},
        {"too long", R"j({"name":"a.png","rows":2,"seconds":3600})j"},
        {"a fractional length", R"j({"name":"a.png","rows":2,"seconds":7.5})j"},
        {"a huge length", R"j({"name":"a.png","rows":2,"seconds":99999999999999999999})j"},
        {"not an object", R"j("a.png")j"},
    };
    // Each bad clip is tried twice. Placed before the good one, it must vanish without taking it
    // along; on its own, it must turn `fill` false although the JSON says true.
    for (const auto& c : cases) {
        const auto inventory = AdInventory::Parse(WithClips(c.clip + "," + kGoal));
        ASSERT_TRUE(inventory) << c.what;
        ASSERT_EQ(inventory->clips.size(), 1u) << c.what;
        EXPECT_EQ(inventory->clips[0].name, "ad_goal.png") << c.what;
        const auto alone = AdInventory::Parse(WithClips(c.clip));
        ASSERT_TRUE(alone) << c.what;
        EXPECT_FALSE(alone->fill) << c.what << ": nothing left to show";
    }
}

TEST(AdInventory, FillNeedsTheFlagAndAClip) {
    EXPECT_FALSE(AdInventory::Parse(WithClips(kGoal, "false"))->fill);
    EXPECT_FALSE(AdInventory::Parse(WithClips(""))->fill);
    // One clip plus 30 copies make 31. A list that is too long is cut to kMaxClips, not rejected.
    std::string many = kGoal;
    for (int i = 0; i < 30; ++i) many += "," + kGoal;
    EXPECT_EQ(AdInventory::Parse(WithClips(many))->clips.size(), AdInventory::kMaxClips);
}

}  // namespace
}  // namespace game
