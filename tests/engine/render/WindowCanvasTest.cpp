// A window keeps its frame and redraws only what changed: every frame must still equal the same
// list drawn whole. The accelerated path needs an X display of its own (Xvfb), so these run with
// the integration tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// An X server of the test's own, so a window gets the accelerated renderer (which redraws only
// what changed); empty `display` when Xvfb cannot be started.
class OwnDisplay {
public:
    OwnDisplay() {
        // Xvfb picks a free display itself and writes its number to the pipe, so runs side by
        // side never share one; without a reset when the last window closes, the next one can open.
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                         "320x240x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        if (failed != 0) {
            pid = 0;
            close(pipeEnds[0]);
            return;
        }
        std::string number;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 5000) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeEnds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~OwnDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::string display;

private:
    pid_t pid = 0;
};

// Frame by frame: a quad walks, one turns, a translucent one sits over both, a clipped one changes
// colour, and a texture's pixels change under an unchanged quad. Each frame of `window` must equal
// the same list drawn whole by a fresh renderer.
void ExpectFramesEqualFramesDrawnWhole(const std::function<std::unique_ptr<Renderer>()>& open) {
    auto window = open();
    ASSERT_NE(window, nullptr);
    std::vector<std::uint8_t> checker(8 * 8 * 4);
    for (std::size_t i = 0; i < checker.size(); i += 4) {
        const bool dark = ((i / 4) % 8 + (i / 4) / 8) % 2 == 0;
        checker[i] = dark ? 30 : 220;
        checker[i + 1] = 90;
        checker[i + 2] = dark ? 200 : 10;
        checker[i + 3] = 255;
    }
    const TextureHandle texture = window->CreateTexture(8, 8, checker.data());
    ASSERT_NE(texture, 0u);
    auto frame = [texture](int step) {
        DrawList list;
        list.FillRect({0, 0, 64, 48}, {0.2f, 0.2f, 0.2f, 1});
        list.DrawTexture(texture, {0, 0, 8, 8}, {40, 4, 16, 16}, Color::White());
        list.FillRect({static_cast<float>(2 + step * 3), 10, 10, 10}, kRed);
        list.FillRect({30, 28, 12, 6}, kGreen, static_cast<float>(step * 30));
        list.PushClip({0, 30, 20, 10});
        list.FillRect({4, 26, 12, 12}, step % 2 ? kBlue : kGreen);
        list.PopClip();
        list.FillRect({10, 12, 30, 20}, {1, 1, 1, 0.4f});
        return list;
    };
    for (int step = 0; step < 6; ++step) {
        std::vector<std::uint8_t> pixels(checker);
        if (step >= 3)
            for (int y = 2; y < 6; ++y)
                for (int x = 2; x < 6; ++x)
                    for (int c = 0; c < 4; ++c) pixels[static_cast<std::size_t>((y * 8 + x) * 4 + c)] = 255;
        if (step == 3) {
            ASSERT_TRUE(window->UpdateTexture(texture, 0, 0, 8, 8, pixels.data(), 32));
        }
        window->Draw(frame(step), kBlue);
        window->Present();
        const auto shown = window->CaptureFrame();
        ASSERT_TRUE(shown.has_value());

        auto whole = open();
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->CreateTexture(8, 8, pixels.data()), texture) << "the same handle in a fresh renderer";
        whole->Draw(frame(step), kBlue);
        const auto expected = whole->CaptureFrame();
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(shown->MismatchCount(*expected, 0), 0u) << "step " << step;
    }
}

TEST(WindowedRenderer, FramesDrawnInPartEqualTheSameFramesDrawnWhole) {
    OwnDisplay own;
    if (own.display.empty()) GTEST_SKIP() << "no Xvfb to open an accelerated window on";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", own.display.c_str(), 1);
    {
        testing::LogCapture log;
        ASSERT_NE(Renderer::CreateWindowed("probe", 64, 48), nullptr);
        if (log.Contains("using software")) GTEST_SKIP() << "the display has no accelerated renderer";
    }
    ExpectFramesEqualFramesDrawnWhole([] { return Renderer::CreateWindowed("test", 64, 48); });
}

TEST(WindowedRenderer, TheSoftwareRendererDrawsEveryFrameWhole) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ExpectFramesEqualFramesDrawnWhole([] { return Renderer::CreateWindowed("test", 64, 48); });
}

}  // namespace
}  // namespace engine
