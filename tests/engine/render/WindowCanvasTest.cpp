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

#include <bit>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Renderer.h"
#include "tests/support/LogCapture.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// The renderer's window on the X server, moved to the top left corner, clear of the windows opened
// after it in the middle, once the server shows it (drawing sent before is lost, as a real window is
// then told to draw itself again); nullopt when there is none.
struct XWindow {
    Display* display;
    Window window;
    int width;
    int height;
};
std::optional<XWindow> ShownXWindow(Renderer& renderer) {
    auto* window = static_cast<SDL_Window*>(renderer.NativeWindow());
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    SDL_SetWindowPosition(window, 0, 0);
    XWindowAttributes attributes{};
    for (int tries = 0; tries < 200; ++tries) {
        SDL_PumpEvents();
        XSync(wm.info.x11.display, False);
        if (XGetWindowAttributes(wm.info.x11.display, wm.info.x11.window, &attributes) != 0 &&
            attributes.map_state == IsViewable && attributes.x == 0 && attributes.y == 0)
            return XWindow{wm.info.x11.display, wm.info.x11.window, attributes.width, attributes.height};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// What the X server shows in the window, opaque.
std::optional<Bitmap> ShownPixels(const XWindow& shown) {
    XSync(shown.display, False);
    XImage* image = XGetImage(shown.display, shown.window, 0, 0, static_cast<unsigned>(shown.width),
                              static_cast<unsigned>(shown.height), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    Bitmap pixels(shown.width, shown.height);
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        return static_cast<std::uint8_t>((pixel & mask) >> std::countr_zero(mask));
    };
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* out = pixels.Data() + (static_cast<std::size_t>(y) * pixels.Width() + x) * 4;
            out[0] = channel(pixel, image->red_mask);
            out[1] = channel(pixel, image->green_mask);
            out[2] = channel(pixel, image->blue_mask);
            out[3] = 255;
        }
    }
    XDestroyImage(image);
    return pixels;
}

Bitmap Opaque(Bitmap image) {
    for (int i = 0; i < image.Width() * image.Height(); ++i) image.Data()[i * 4 + 3] = 255;
    return image;
}

// Frame by frame: a quad walks, one turns, a translucent one sits over both, a clipped one changes
// colour, and a texture's pixels change under an unchanged quad; then a frame repeats unchanged.
// Each frame of `window` must equal the same list drawn whole by a fresh renderer, and so must what
// the window shows on the X server, when `onX`.
void ExpectFramesEqualFramesDrawnWhole(const std::function<std::unique_ptr<Renderer>()>& open, bool onX) {
    auto window = open();
    ASSERT_NE(window, nullptr);
    std::optional<XWindow> onScreen;
    if (onX) {
        onScreen = ShownXWindow(*window);
        ASSERT_TRUE(onScreen.has_value()) << "the window never showed on the X server";
    }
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
    for (int step : {0, 1, 2, 3, 4, 5, 5}) {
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
        if (onScreen) {
            const auto shownPixels = ShownPixels(*onScreen);
            ASSERT_TRUE(shownPixels.has_value());
            EXPECT_EQ(shownPixels->MismatchCount(Opaque(*expected), 0), 0u) << "shown, step " << step;
        }
    }
}

// Both ways of keeping the frame: in a canvas copied whole to the window, and (where the GL is drawn
// by the CPU, as under Xvfb) in the back buffer, of which only the changed area is shown.
TEST(WindowedRenderer, FramesDrawnInPartEqualTheSameFramesDrawnWholeAndShowOnTheWindow) {
    OwnDisplay own;
    if (own.display.empty()) GTEST_SKIP() << "no Xvfb to open an accelerated window on";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", own.display.c_str(), 1);
    {
        testing::LogCapture log;
        ASSERT_NE(Renderer::CreateWindowed("probe", 64, 48), nullptr);
        if (log.Contains("using software")) GTEST_SKIP() << "the display has no accelerated renderer";
    }
    for (const auto keeping : {Renderer::FrameKeeping::Best, Renderer::FrameKeeping::Canvas}) {
        SCOPED_TRACE(keeping == Renderer::FrameKeeping::Best ? "best" : "canvas");
        ExpectFramesEqualFramesDrawnWhole([keeping] { return Renderer::CreateWindowed("test", 64, 48, keeping); },
                                          true);
    }
}

// Paints the whole window on the X server white behind the renderer's back.
void PaintOver(const XWindow& shown) {
    GC gc = XCreateGC(shown.display, shown.window, 0, nullptr);
    XSetForeground(shown.display, gc, WhitePixel(shown.display, DefaultScreen(shown.display)));
    XFillRectangle(shown.display, shown.window, gc, 0, 0, static_cast<unsigned>(shown.width),
                   static_cast<unsigned>(shown.height));
    XFreeGC(shown.display, gc);
    XSync(shown.display, False);
}

bool IsWhite(const Bitmap& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Where the back buffer keeps the frame, a present sends only the area drawn since the last one:
// nothing for an unchanged frame, the moved quad's area for a moved one, all of it when asked (the
// window lost its picture). The window is painted over between frames to see what was sent.
TEST(WindowedRenderer, AKeptBackBufferShowsOnlyWhatChanged) {
    OwnDisplay own;
    if (own.display.empty()) GTEST_SKIP() << "no Xvfb to open an accelerated window on";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", own.display.c_str(), 1);
    testing::LogCapture log(LogLevel::Info);
    auto window = Renderer::CreateWindowed("test", 64, 48);
    ASSERT_NE(window, nullptr);
    if (!log.Contains("shows only what changed")) GTEST_SKIP() << "the display's GL is not drawn by the CPU";
    const auto onScreen = ShownXWindow(*window);
    ASSERT_TRUE(onScreen.has_value());
    auto frame = [](float x) {
        DrawList list;
        list.FillRect({0, 0, 64, 48}, {0.2f, 0.2f, 0.2f, 1});
        list.FillRect({x, 10, 10, 10}, kRed);
        return list;
    };
    window->Draw(frame(2), kBlue);
    window->Present();

    PaintOver(*onScreen);
    window->Draw(frame(2), kBlue);
    window->Present();
    auto shown = ShownPixels(*onScreen);
    ASSERT_TRUE(shown.has_value());
    std::size_t white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) white += IsWhite(*shown, x, y) ? 1 : 0;
    EXPECT_EQ(white, 64u * 48u) << "an unchanged frame sends nothing";

    window->Draw(frame(5), kBlue);
    window->Present();
    shown = ShownPixels(*onScreen);
    const auto kept = window->CaptureFrame();
    ASSERT_TRUE(shown.has_value() && kept.has_value());
    for (const auto& [x, y] : {std::pair{3, 15}, {8, 15}, {14, 15}})
        EXPECT_FALSE(IsWhite(*shown, x, y)) << "inside the moved quad's area, " << x << "," << y;
    for (const auto& [x, y] : {std::pair{40, 30}, {8, 40}, {60, 2}})
        EXPECT_TRUE(IsWhite(*shown, x, y)) << "outside it, " << x << "," << y;

    window->Present(true);
    shown = ShownPixels(*onScreen);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->MismatchCount(Opaque(*kept), 0), 0u) << "shown whole";

    // A resized back buffer has lost the frame: the next one is drawn and shown whole.
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->NativeWindow()), 80, 60);
    std::optional<XWindow> resized;
    for (int tries = 0; tries < 100 && !(resized && resized->width == 80 && resized->height == 60); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        resized = ShownXWindow(*window);
    }
    ASSERT_TRUE(resized && resized->width == 80 && resized->height == 60);
    window->Draw(frame(5), kBlue);
    window->Present();
    shown = ShownPixels(*resized);
    const auto keptResized = window->CaptureFrame();
    ASSERT_TRUE(shown.has_value() && keptResized.has_value());
    EXPECT_EQ(keptResized->Width(), 80);
    EXPECT_EQ(shown->MismatchCount(Opaque(*keptResized), 0), 0u) << "shown after the resize";
}

TEST(WindowedRenderer, TheSoftwareRendererDrawsEveryFrameWhole) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ExpectFramesEqualFramesDrawnWhole([] { return Renderer::CreateWindowed("test", 64, 48); }, false);
}

}  // namespace
}  // namespace engine
