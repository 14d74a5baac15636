/*
 * Checks that the clipboard gives back the text last set, both before SDL video is started and
 * through SDL's own clipboard afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/SdlClipboard.h"

namespace {

TEST(SdlClipboard, KeepsTextWithAndWithoutAVideoSubsystem) {
    engine::SdlClipboard clipboard;
    // The first half proves nothing if video is already running, so the test stops here in that
    // case.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(clipboard.GetText(), "");
    EXPECT_TRUE(clipboard.SetText("Zoë ⚽ BREVANTA"));
    EXPECT_EQ(clipboard.GetText(), "Zoë ⚽ BREVANTA");

    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(clipboard.SetText("through SDL"));
    EXPECT_EQ(clipboard.GetText(), "through SDL");
    char* direct = SDL_GetClipboardText();
    EXPECT_STREQ(direct, "through SDL");
    SDL_free(direct);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
