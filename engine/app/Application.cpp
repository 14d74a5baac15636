/*
 * Runs the program's frames, either in an SDL window on a real clock or headless on a clock moved
 * by hand. The constructor builds the clock, loop, world and scenes; Initialize adds SDL, the
 * renderer, text and platform and gives the loop its phases, so it has to succeed before Run.
 * Control commands for a window are read on a separate thread and posted to the loop's queue,
 * while headless ones are executed straight from standard input between frames. Quitting is a
 * request kept by the platform's lifecycle, which the run loops check between frames.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <iostream>
#include <future>
#include <mutex>
#include <thread>

#include "engine/app/ControlInterface.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlLifecycleEvents.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Taken while static objects are initialised, before main: the closest we get to process start.
const auto kProcessStart = std::chrono::steady_clock::now();

// Set by the constructor; the destructor clears it only if it still points to that same
// application.
Application* current = nullptr;

// The window's control reader runs on its own thread, blocked on standard input; it reaches the
// application only through this, which the application clears when it goes.
struct ControlMailbox {
    // Held both while app is changed and while the reader checks and uses it, so the application
    // cannot go away between the reader's check and its post.
    std::mutex mutex;
    Application* app = nullptr;
};

// An answer may echo bytes that are not UTF-8 (a bad command line, a label from outside): they are
// replaced rather than thrown over.
void PrintAnswer(const nlohmann::json& answer) {
    // The -1 keeps the answer on one line, and the flush hands it over at once to a program
    // waiting on the other end of a pipe.
    std::cout << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
}

// Keys without an entry give nothing and PumpEvents drops them; typed characters arrive separately
// as SDL_TEXTINPUT.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        default: return std::nullopt;
    }
}

// Shared ownership lets the detached reader keep the mutex alive while it sits in getline, even
// after the application is gone.
std::shared_ptr<ControlMailbox>& Mailbox() {
    static auto mailbox = std::make_shared<ControlMailbox>();
    return mailbox;
}

}  // namespace

Application::Application(ApplicationOptions applicationOptions) : options(std::move(applicationOptions)) {
    if (options.headless) {
        auto manual = std::make_unique<ManualClock>();
        // A second, non-owning pointer to the clock, needed to move it by hand. It stays null in a
        // window, which is how Advance tells the two modes apart.
        manualClock = manual.get();
        clock = std::move(manual);
    } else {
        clock = std::make_unique<RealClock>();
    }
    clockAtStart = clock->Now();
    // The device time at clockAtStart. With a clockStart of 1000, DeviceTimeNow gives 1002.5 once
    // the clock has moved on by 2.5 s.
    deviceClockStart = options.clockStart
                           ? static_cast<double>(*options.clockStart)
                           : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The order matters: the loop is built on the clock, the world on the loop and the scenes on
    // the world.
    loop = std::make_unique<FrameLoop>(*clock);
    loop->MakeCurrent();
    world = std::make_unique<World>(*loop);
    scenes = std::make_unique<SceneManager>(*world);
    control = std::make_unique<ControlInterface>(*this);
    if (options.seed) Random::SeedShared(*options.seed);
    current = this;
}

Application::~Application() {
    {
        // Done first, under the lock: from here on the reader thread finds no application and
        // cannot post to a loop that is being torn down.
        std::lock_guard lock(Mailbox()->mutex);
        Mailbox()->app = nullptr;
    }
    // The world goes before the renderer and text whose textures its widgets hold, and before the
    // platform whose services its components use.
    scenes.reset();
    world.reset();
    // The shared pointer is cleared before the engine it points to is freed.
    Text::SetEngine(nullptr);
    text.reset();
    renderer.reset();
    platform.reset();
    if (current == this) current = nullptr;
    SDL_Quit();
}

Application* Application::Current() { return current; }

bool Application::Initialize() {
    // A headless run leaves out the video subsystem, so it needs no display.
    const Uint32 subsystems = options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(subsystems) != 0) {
        Log::Error(std::string("cannot start SDL: ") + SDL_GetError());
        return false;
    }
    if (options.headless) {
        const Vec2 size = options.headlessSize.value_or(options.referenceSize);
        renderer = Renderer::CreateHeadless(static_cast<int>(size.x), static_cast<int>(size.y));
    } else {
        renderer = Renderer::CreateWindowed(options.title, static_cast<int>(options.windowSize.x),
                                            static_cast<int>(options.windowSize.y));
    }
    if (!renderer) {
        Log::Error("no renderer: cannot run");
        return false;
    }
    text = std::make_unique<TextEngine>(*renderer);
    Text::SetEngine(text.get());
    // Headless runs make no sound and must not wait on a sound card.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Worked on as a copy, so that postToMain can be added without changing the caller's options.
    // Through it, work is queued for the loop instead of running where it was finished.
    PlatformOptions platformOptions = options.platform;
    platformOptions.postToMain = [queue = &loop->Queue()](std::function<void()> work) { queue->Post(std::move(work)); };
    platform = Platform::CreateDesktop(platformOptions);
    pictureDecodes = std::make_unique<PictureDecodeQueue>(platformOptions.postToMain);
    // After the platform: the canvas follows its screen's safe area.
    UpdateCanvas();

    // Only a window sleeps on SDL's queue; headless nobody drains it, so posts would pile up there.
    if (!options.headless) {
        // An event type of our own, pushed whenever work is posted. Its only job is to end the
        // wait in RunWindowed early; PumpEvents lets it fall through to the default case.
        wakeEventType = SDL_RegisterEvents(1);
        loop->Queue().SetWakeHandler([type = wakeEventType] {
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        });
    }
    loop->SetPhases({.input = [this] { PumpEvents(); },
                     .update = [this](double dt) { world->Update(dt); },
                     .layout = [this] { world->Layout(); },
                     .draw = [this] { DrawIfNeeded(false); },
                     .destroyDeferred = [this] { world->DestroyPending(); }});
    return true;
}

// Follows the run's clock rather than the system's, so in a headless run it moves only as Advance
// moves the clock.
double Application::DeviceTimeNow() const { return deviceClockStart + (clock->Now() - clockAtStart); }

// The smaller ratio wins so that both sides fit: an output of 540x1200 with a reference of
// 1080x1920 gives min(0.5, 0.625) = 0.5, and UpdateCanvas then makes a canvas of 1080x2400.
float Application::FitInside(Vec2 output, Vec2 reference) {
    return std::min(output.x / reference.x, output.y / reference.y);
}

void Application::SetCanvasScaler(CanvasScaler scaler) {
    canvasScaler = std::move(scaler);
    // Forced, because the output size has not changed and UpdateCanvas would otherwise return
    // early.
    UpdateCanvas(true);
}

void Application::UpdateCanvas(bool force) {
    // Also asked while the run is torn down (a fitting rule removed as its scene goes).
    if (!renderer || !world) return;
    const Vec2 output = renderer->OutputSize();
    // An empty output is skipped even when forced, since it would lead to a scale of 0 and a
    // division by it below.
    if ((!force && output == lastOutputSize) || output.x <= 0 || output.y <= 0) return;
    lastOutputSize = output;
    Rect safeArea{0, 0, output.x, output.y};
    if (platform) {
        // The screen learns the new size before it is asked for its safe area, so that the two
        // belong together.
        platform->screen.SetSize(static_cast<int>(output.x), static_cast<int>(output.y));
        safeArea = platform->screen.SafeArea();
    }
    // The canvas spans the whole output, extended along the side the reference does not fill, so
    // the screens always fill the window.
    float scale = canvasScaler ? canvasScaler(output, safeArea) : FitInside(output, options.referenceSize);
    // Written as a negation so that NaN from a custom scaler also falls back to the default fit; a
    // test for scale <= 0 would let it through.
    if (!(scale > 0)) scale = FitInside(output, options.referenceSize);
    world->SetCanvas({output.x / scale, output.y / scale}, scale);
}

void Application::RunFrame() {
    loop->RunFrame();
}

void Application::DrawIfNeeded(bool force) {
    // Headless runs draw only for screenshots.
    if (options.headless && !force) return;
    if (!force && !world->VisualDirty() && !exposed) return;
    // Remembered before the flag is reset, because Present needs it after the drawing.
    const bool showWhole = exposed;
    exposed = false;
    drawList.Clear();
    world->Draw(drawList);
    renderer->Draw(drawList, options.background);
    renderer->Present(showWhole);
    // Zero doubles as "nothing drawn yet", so the time is taken and logged once.
    if (firstFrameSeconds == 0) {
        firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
        Log::Info("first frame drawn " + std::to_string(static_cast<int>(firstFrameSeconds * 1000)) +
                  " ms after start");
    }
}

bool Application::Screenshot(const std::filesystem::path& file) {
    // Forced, so that a headless run, or a window where nothing has changed, still draws the
    // present state before it is saved.
    DrawIfNeeded(true);
    return renderer->SaveScreenshot(file);
}

void Application::Advance(double seconds) {
    if (manualClock == nullptr) return;  // a window lets real time pass by itself
    // Rounded to the nearest frame, so a quotient that lands just under a whole number does not
    // lose one: 1 s gives 60 frames, 0.005 s gives none.
    const auto frames = static_cast<long>(std::llround(seconds / kFixedStep));
    for (long i = 0; i < frames && !QuitRequested(); ++i) {
        // The clock moves before the frame runs, so the frame already sees the new time.
        manualClock->Advance(kFixedStep);
        RunFrame();
    }
}

void Application::Quit() {
    // Once there is a platform the request goes through its lifecycle, where QuitRequested finds
    // it; before that only the flag can be cleared.
    if (platform) {
        platform->lifecycle.RequestQuit();
    } else {
        running = false;
    }
}

bool Application::QuitRequested() const { return platform && platform->lifecycle.QuitRequested(); }

bool Application::Running() const { return running && !QuitRequested(); }

void Application::GoToBackground() { platform->lifecycle.EnterBackground(); }

void Application::ComeToForeground() { platform->lifecycle.EnterForeground(); }

int Application::Run() {
    running = true;
    const int code = options.headless ? RunHeadless() : RunWindowed();
    running = false;
    return code;
}

int Application::RunHeadless() {
    // One frame runs before any command, so the first one meets a world that has already been
    // through the loop's phases.
    RunFrame();
    if (options.control) {
        std::string line;
        // The end of standard input ends the run just as a quit does. No waiting for the answer is
        // needed here, because headless commands step their own frames and reply before Execute
        // returns.
        while (Running() && std::getline(std::cin, line)) {
            if (line.empty()) continue;
            control->Execute(line, PrintAnswer);
        }
    } else {
        // Without runSeconds this adds no frames, so the run consists of the single frame above.
        Advance(options.runSeconds.value_or(0));
    }
    if (options.screenshotAtExit && !Screenshot(*options.screenshotAtExit)) return 1;
    return 0;
}

int Application::RunWindowed() {
    if (options.control) {
        {
            std::lock_guard lock(Mailbox()->mutex);
            Mailbox()->app = this;
        }
        // Commands run one after another: the next line is read only once the previous one has
        // answered, so "advance 1" really lets a second pass before the next command.
        std::thread([mailbox = Mailbox()] {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (line.empty()) continue;
                // A promise cannot be copied, so the posted work and the reply callback share one
                // through a pointer.
                auto answered = std::make_shared<std::promise<void>>();
                std::future<void> done = answered->get_future();
                {
                    std::lock_guard lock(mailbox->mutex);
                    if (mailbox->app == nullptr) return;
                    Application* app = mailbox->app;
                    // The line is captured by value, and Execute runs on the loop's thread, not on
                    // this one. The lock is still held, so the application is alive while the work
                    // is posted.
                    app->Loop().Queue().Post([app, line, answered] {
                        app->control->Execute(line, [answered](const nlohmann::json& answer) {
                            PrintAnswer(answer);
                            answered->set_value();
                        });
                    });
                }
                // A quitting application never answers what is still queued.
                while (done.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
                    std::lock_guard lock(mailbox->mutex);
                    if (mailbox->app == nullptr) return;
                }
            }
        }).detach();
    }
    const double frameTime = 1.0 / 60.0;
    // With nothing scheduled the loop still looks in now and then, for components that count
    // down in Update.
    const double idleHeartbeat = 0.5;
    const double stopAt = options.runSeconds ? clock->Now() + *options.runSeconds : 0;
    while (Running()) {
        const double frameStart = clock->Now();
        RunFrame();
        // The frame may have asked to quit; without this check the loop would sleep once more
        // before noticing.
        if (!Running()) break;
        if (options.runSeconds && clock->Now() >= stopAt) break;
        const double now = clock->Now();
        const std::optional<double> wake = loop->NextWakeUp();
        // A wake-up that is already due counts as animating, so the loop keeps the frame pace
        // instead of the idle one.
        const bool animating = world->VisualDirty() || (wake && *wake <= now);
        // While animating, the wait fills up the rest of the frame: after 5 ms of work about 11.7
        // ms are left, rounded up to 12. When idle it lasts until the next wake-up but at most
        // half a second, so one due in 0.2 s gives 200 ms.
        const double until = animating ? frameStart + frameTime : std::min(wake.value_or(now + idleHeartbeat), now + idleHeartbeat);
        const int milliseconds = static_cast<int>(std::ceil(std::max(0.0, until - now) * 1000));
        // Passing null leaves the event in SDL's queue, where PumpEvents picks it up in the next
        // frame.
        if (milliseconds > 0) SDL_WaitEventTimeout(nullptr, milliseconds);
    }
    if (options.screenshotAtExit && !Screenshot(*options.screenshotAtExit)) return 1;
    return 0;
}

void Application::PumpEvents() {
    if (options.headless) return;
    // If the window's size cannot be read, the output size stands in for it and the factor below
    // becomes 1.
    Vec2 windowSize = lastOutputSize;
    if (auto* window = static_cast<SDL_Window*>(renderer->NativeWindow())) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) windowSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    // SDL reports the mouse in window units, while the world takes output pixels. On a dense
    // display a 540 wide window may have a 1080 wide output: the factor is 2, and x = 100 becomes
    // 200.
    const Vec2 toOutput{lastOutputSize.x / windowSize.x, lastOutputSize.y / windowSize.y};
    const auto output = [&toOutput](int x, int y) {
        return Vec2{static_cast<float>(x) * toOutput.x, static_cast<float>(y) * toOutput.y};
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (ApplySdlEvent(platform->lifecycle, event)) {
            // Going away ends every press (its release never comes); coming back draws the window whole.
            if (platform->lifecycle.InBackground()) {
                world->PointerCancelAll();
            } else {
                exposed = true;
            }
            continue;
        }
        switch (event.type) {
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateCanvas(); exposed = true; break;
                    case SDL_WINDOWEVENT_EXPOSED: exposed = true; break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches. Those are left out here and in the
                // two cases below, or a finger would press twice: once as the mouse and once
                // through the finger events.
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    world->PointerDown(0, output(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Movement is passed on only while the left button is held, so the world hears
                // nothing of hovering.
                if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0)
                    world->PointerMove(0, output(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                    world->PointerUp(0, output(event.button.x, event.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                world->Scroll(output(x, y), {event.wheel.preciseX, event.wheel.preciseY});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Pointer 0 belongs to the mouse, so fingers start from 1: a fingerId of 2005
                // becomes 6.
                const int id = 1 + static_cast<int>(event.tfinger.fingerId % 1000);
                // Finger positions are fractions of the window, unlike the mouse's: 0.5 across a
                // 1080 wide output is 540.
                const Vec2 at{event.tfinger.x * lastOutputSize.x, event.tfinger.y * lastOutputSize.y};
                if (event.type == SDL_FINGERDOWN) world->PointerDown(id, at);
                if (event.type == SDL_FINGERMOTION) world->PointerMove(id, at);
                if (event.type == SDL_FINGERUP) world->PointerUp(id, at);
                break;
            }
            case SDL_TEXTINPUT: world->TextInput(event.text.text); break;
            case SDL_KEYDOWN:
                // Repeats are not filtered out, so holding Backspace down sends it again and
                // again.
                if (const auto key = KeyOf(event.key.keysym.sym)) world->KeyDown(*key);
                break;
            default: break;
        }
    }
}

}  // namespace engine
