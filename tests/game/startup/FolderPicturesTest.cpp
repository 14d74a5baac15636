#include <gtest/gtest.h>

#include "game/startup/FolderPictures.h"

namespace game {
namespace {

TEST(FolderPictures, RefusesPathsThatLeaveTheFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"flags/PT", true},          {"FootballFlags/Côte d'Ivoire", true}, {"FootballFlags/Bosnia-Herzegovina", true},
        {"flags/../../etc/passwd", false}, {"flags/..", false},            {"/etc/passwd", false},
        {"flags//PT", false},        {"flags/./PT", false},                  {"flags/P\\T", false},
        {"flags/P\nT", false},       {"", false},                            {"flags/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderPictures::IsSafePath(c.path), c.safe) << c.path;
}

}  // namespace
}  // namespace game
