#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/text/TextEngine.h"

namespace engine {

struct ApplicationOptions {
    std::string title = "Brevanta";
    bool headless = false;
    bool control = false;                  // read control commands on standard input
    Vec2 windowSize{540, 960};             // window pixels
    std::optional<Vec2> headlessSize;      // headless surface pixels; the reference size when unset
    Vec2 referenceSize{1080, 1920};        // canvas units the screens are laid out in
    std::optional<std::uint64_t> seed;     // every random source deterministic
    std::optional<std::int64_t> clockStart;  // device clock (Unix seconds) at start
    std::optional<double> runSeconds;      // headless without control: run this long, then quit
    std::optional<std::filesystem::path> screenshotAtExit;
    Color background = Color::Hex(0x101820);
    PlatformOptions platform;              // data folder, safe area, language
};

// One run of the program: the frame loop on a real clock in a window, or on fixed 1/60 s steps
// headless; the world and its scenes; the renderer and text; input from SDL or the control
// interface. The game builds its scenes on top and calls Run().
//
// A window draws only when the world changed and otherwise sleeps until input, posted work or the
// next scheduled wake-up; headless runs draw only when a screenshot is asked for.
class Application {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False (logged) when no renderer could be created.
    bool Initialize();
    // Runs until Quit() (or the platform's quit request); returns the process exit code.
    int Run();
    void Quit();
    bool Running() const;
    bool QuitRequested() const;

    // Headless: runs whole fixed frames covering `seconds`. In a window: lets real time pass.
    void Advance(double seconds);
    // Draws the current frame now and writes it as PNG.
    bool Screenshot(const std::filesystem::path& file);
    // Through the platform's lifecycle, which the game listens to (it saves on both).
    void GoToBackground();
    void ComeToForeground();

    // How many pixels a canvas unit takes on an output of this size with this safe area (both in
    // pixels). The canvas then spans the output: output / scale canvas units.
    using CanvasScaler = std::function<float(Vec2 output, Rect safeArea)>;
    // Replaces the fitting rule (empty: the default, which fits the reference size inside the
    // output) and applies it at once.
    void SetCanvasScaler(CanvasScaler scaler);
    static float FitInside(Vec2 output, Vec2 reference);

    const ApplicationOptions& Options() const { return options; }
    FrameLoop& Loop() { return *loop; }
    World& GetWorld() { return *world; }
    SceneManager& Scenes() { return *scenes; }
    Renderer& GetRenderer() { return *renderer; }
    TextEngine& Text() { return *text; }
    Platform& GetPlatform() { return *platform; }
    PictureDecodeQueue& PictureDecodes() { return *pictureDecodes; }
    // Device time in Unix seconds: the start (or --clock) plus the clock's elapsed time.
    double DeviceTimeNow() const;
    // Time since the process started until the first frame was drawn, in seconds (0 before).
    double FirstFrameSeconds() const { return firstFrameSeconds; }

    static Application* Current();

private:
    void RunFrame();
    void PumpEvents();
    void DrawIfNeeded(bool force);
    void UpdateCanvas(bool force = false);
    int RunWindowed();
    int RunHeadless();

    ApplicationOptions options;
    std::unique_ptr<Clock> clock;
    ManualClock* manualClock = nullptr;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<World> world;
    std::unique_ptr<SceneManager> scenes;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextEngine> text;
    std::unique_ptr<Platform> platform;
    // After the loop: destroyed first, so no decode is handed to a queue that is gone.
    std::unique_ptr<PictureDecodeQueue> pictureDecodes;
    std::unique_ptr<class ControlInterface> control;
    DrawList drawList;
    CanvasScaler canvasScaler;
    Vec2 lastOutputSize;
    std::uint32_t wakeEventType = 0;
    double clockAtStart = 0;
    double deviceClockStart = 0;
    double firstFrameSeconds = 0;
    bool running = false;
    bool exposed = true;
};

}  // namespace engine
