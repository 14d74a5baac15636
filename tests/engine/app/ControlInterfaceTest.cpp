// The control interface inside a headless application, against nodes built for each case.
#include "engine/app/ControlInterface.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using nlohmann::json;

// Each case builds its nodes under the scene root, sends a command as a line of text through Run,
// and checks both the JSON reply and what the scene did. The control interface is constructed from
// the application, so app is declared before it and is destroyed after it.
class ControlInterfaceTest : public ::testing::Test {
protected:
    ControlInterfaceTest() : app(Options()), control(app) {}

    void SetUp() override { ASSERT_TRUE(app.Initialize()); }
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor: an exception leaving it would end the whole test run.
    ~ControlInterfaceTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }

    // The test name and process id keep cases and parallel runs out of each other's data. Both
    // parts stay the same during a case, so the destructor removes the very folder that Options
    // handed out.
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() /
               ("brevanta-control-unit-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
    }
    // Static because it runs in the constructor's initializer list, before any member exists.
    static ApplicationOptions Options() {
        ApplicationOptions options;
        options.headless = true;
        options.control = true;
        options.platform.dataDir = Folder();
        return options;
    }

    // Suits commands that reply before Execute returns, since the callback writes to a local
    // variable. Without a reply by then the result is a null JSON value. Commands that need
    // further frames, as in the WindowTest cases, keep their own flag and run the loop until it is
    // set.
    json Run(const std::string& line) {
        json answer;
        control.Execute(line, [&answer](const json& reply) { answer = reply; });
        return answer;
    }

    // A box placed by its top-left corner in canvas units, drawn so it takes input.
    Node& Box(Node& parent, const std::string& name, Rect rect) {
        Node& node = parent.CreateChild(name);
        node.SetTransform(RectTransform::Fixed({0, 0}, {rect.x, rect.y}, {rect.width, rect.height}, {0, 0}));
        node.AddComponent<Image>(Color::White()).SetRaycastTarget(true);
        return node;
    }
    // Every button made here adds to the same counter, so a case can tell that none of several was
    // pressed. The button is returned so that a case can connect more handlers.
    Button& ButtonAt(Node& parent, const std::string& name, Rect rect) {
        Node& node = Box(parent, name, rect);
        auto& button = node.AddComponent<Button>();
        button.onClick.Connect([this] { ++clicks; });
        return button;
    }

    Application app;
    ControlInterface control;
    int clicks = 0;
};

TEST_F(ControlInterfaceTest, APopupThatClosesItselfFromItsOwnButtonAnswersWithItsPath) {
    // Both commands end in a click, the drag because it moves by 0, and that click destroys the
    // node they were aimed at. The reply must still carry the node's path. The popup is built anew
    // in each round because the one before is gone.
    for (const std::string command : {"tap Popup/Close Button", "drag Popup/Close Button 0 0"}) {
        SCOPED_TRACE(command);
        Node& popup = Box(app.GetWorld().SceneRoot(), "Popup", {100, 100, 800, 800});
        ButtonAt(popup, "Close Button", {300, 300, 200, 100}).onClick.Connect([&popup] { popup.Destroy(); });
        const json answer = Run(command);
        EXPECT_EQ(answer["ok"], true) << answer;
        EXPECT_EQ(answer["path"], "Popup/Close Button");
        EXPECT_EQ(app.GetWorld().Find("Popup"), nullptr);
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlInterfaceTest, ATapThatCannotReachItsNodeIsAnErrorAndPressesNothing) {
    Node& root = app.GetWorld().SceneRoot();
    // Under a full-screen blocker.
    Node& covered = Box(root, "Covered", {0, 0, 1080, 1920});
    ButtonAt(covered, "Play", {100, 100, 300, 100});
    // Created after Covered, so it lies over the Play button. List and Aside are created later
    // still, so this blocker is not what keeps taps from them.
    Box(root, "Blocker", {0, 0, 1080, 1920});
    // Scrolled out of a clipping viewport.
    Node& viewport = Box(root, "List", {0, 1500, 1080, 300});
    viewport.AddComponent<ScrollView>();
    // The row starts at 1000 inside a viewport only 300 high, so no part of it shows.
    ButtonAt(viewport, "Far Row", {0, 1000, 1080, 100});
    // Outside the screen.
    ButtonAt(root, "Aside", {2000, 100, 100, 100});

    for (const char* path : {"Covered/Play", "List/Far Row", "Aside"}) {
        const json answer = Run(std::string("tap ") + path);
        EXPECT_EQ(answer["ok"], false) << path << ": " << answer;
        EXPECT_TRUE(answer.contains("error")) << path;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlInterfaceTest, ATapOnALabelInsideItsButtonPressesTheButton) {
    Button& play = ButtonAt(app.GetWorld().SceneRoot(), "Play", {100, 100, 300, 100});
    // The label has no Image and is not set as a raycast target, yet it fills the button's 300 ×
    // 100 area. The tap is aimed at the label and lands on the button behind it, which is the node
    // "hit" names.
    play.GetNode().CreateChild("Label").SetTransform(
        RectTransform::Fixed({0, 0}, {0, 0}, {300, 100}, {0, 0}));
    const json answer = Run("tap Play/Label");
    EXPECT_EQ(answer["ok"], true) << answer;
    EXPECT_EQ(answer["hit"], "Play");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlInterfaceTest, TapTextPressesTheButtonShowingTheTextOverATitleWithTheSameWords) {
    Node& root = app.GetWorld().SceneRoot();
    Button& play = ButtonAt(root, "Play Button", {100, 1500, 600, 150});
    play.GetNode().CreateChild("Label").AddComponent<Text>("Play");
    // Drawn later, so on top in drawing order, and pressing it does nothing.
    Node& title = root.CreateChild("Title");
    title.SetTransform(RectTransform::Fixed({0, 0}, {100, 100}, {800, 200}, {0, 0}));
    title.AddComponent<Text>("Play");
    const json answer = Run("tap-text Play");
    EXPECT_EQ(answer["ok"], true) << answer;
    // The path names the button that took the press, not the label whose text matched.
    EXPECT_EQ(answer["path"], "Play Button");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Run("tap-text Nothing Like It")["ok"], false);
    // A label that is switched off shows nothing.
    play.GetNode().Child(0).GetComponent<Text>()->SetEnabled(false);
    // The title shows the same word, so it has to be switched off too before the search can come
    // up empty.
    title.GetComponent<Text>()->SetEnabled(false);
    EXPECT_EQ(Run("tap-text Play")["ok"], false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlInterfaceTest, HeadlessPostsLeaveNothingBehindInTheEventQueue) {
    // With a null buffer SDL_PeepEvents only counts the matching events and leaves them in the
    // queue. Pumping first brings in what the system still holds.
    const auto queued = [] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    };
    // Compared with a count taken beforehand, since starting the application may itself leave
    // events in the queue.
    const int before = queued();
    int ran = 0;
    for (int i = 0; i < 100; ++i) app.Loop().Queue().Post([&ran] { ++ran; });
    Run("advance 0.1");
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(queued(), before);
}

// A window of the dummy video driver, driven frame by frame.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : app(Options()), control(app) {}
    void SetUp() override { ASSERT_TRUE(app.Initialize()); }
    ~WindowTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    }

    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() /
               ("brevanta-window-unit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
    }
    // The driver variables must be set before SDL starts, and this runs before app is constructed.
    // Headless is not requested here, which is what sets these cases apart from those above.
    static ApplicationOptions Options() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ApplicationOptions options;
        options.control = true;
        options.platform.dataDir = Folder();
        return options;
    }

    Application app;
    ControlInterface control;
};

// In a window, `advance` lets real time pass, whatever the game does with its own time.
TEST_F(WindowTest, AdvanceAnswersWhileTheGameIsPaused) {
    app.Loop().SetTimeScale(0);  // a paused game
    bool answered = false;
    control.Execute("advance 0.1", [&answered](const json& answer) { answered = answer["ok"] == true; });
    // The reply comes from a later frame, so the loop is run until it arrives. The 2 s limit makes
    // a missing reply a failed check and not a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!answered && std::chrono::steady_clock::now() < giveUp) app.Loop().RunFrame();
    EXPECT_TRUE(answered);
}

TEST_F(WindowTest, TheTreeGivesRectanglesInCanvasUnitsAsHeadlessDoes) {
    // At a scale of 1, window pixels and canvas units would be equal and the rectangle below would
    // prove nothing.
    ASSERT_NE(app.GetWorld().CanvasScale(), 1.0f);  // a window smaller than the canvas
    Node& box = app.GetWorld().SceneRoot().CreateChild("Box");
    box.SetTransform(RectTransform::Fixed({0, 0}, {100, 200}, {300, 400}, {0, 0}));
    const json nodes = [this] {
        json answer;
        control.Execute("tree Box", [&answer](const json& reply) { answer = reply; });
        return answer["nodes"];
    }();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]["rect"], json::parse("[100, 200, 300, 400]"));
}

TEST_F(WindowTest, GoingToTheBackgroundEndsAPressWithoutAClick) {
    Node& node = app.GetWorld().SceneRoot().CreateChild("Play");
    node.SetTransform(RectTransform::Fixed({0, 0}, {0, 0}, {400, 400}, {0, 0}));
    node.AddComponent<Image>().SetRaycastTarget(true);
    int clicks = 0;
    node.AddComponent<Button>().onClick.Connect([&clicks] { ++clicks; });
    const Vec2 at{100, 100};  // window pixels, inside the button at any scale
    app.GetWorld().PointerDown(0, at);
    // The window is minimized and restored between press and release. The release then falls
    // inside the button, where it would count as a click if the press were still held.
    for (const auto windowEvent : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(windowEvent);
        SDL_PushEvent(&event);
        app.Loop().RunFrame();
    }
    app.GetWorld().PointerUp(0, at);
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowTest, ADragMovesFrameByFrameInRealTimeAsAFingerDoes) {
    Node& viewport = app.GetWorld().SceneRoot().CreateChild("List");
    viewport.SetTransform(RectTransform::Fixed({0, 0}, {0, 0}, {1000, 1000}, {0, 0}));
    Node& content = viewport.CreateChild("Content");
    // The content is as wide as the viewport and 20000 high against 1000, so a 300 unit drag stays
    // far from the end.
    content.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                       .anchoredPosition = {0, 0}, .sizeDelta = {0, 20000}});
    auto& scroll = viewport.AddComponent<ScrollView>(&content);
    app.Loop().RunFrame();
    bool answered = false;
    int frames = 0;
    control.Execute("drag List 0 -300", [&answered](const json& answer) { answered = answer["ok"] == true; });
    while (!answered && frames < 100) {
        // The drag follows real time, so each frame has to last about as long as on a screen;
        // without the sleep the frames would rush by and the limit of 100 could run out first.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        app.Loop().RunFrame();
        ++frames;
    }
    ASSERT_TRUE(answered);
    EXPECT_GE(frames, 10);
    // 300 units in ten frames of at least 16 ms: under 1900 units a second.
    EXPECT_GT(scroll.Velocity().y, 500);
    EXPECT_LT(scroll.Velocity().y, 2000);
}

TEST_F(WindowTest, AHiddenWindowIsInTheBackgroundAndAShownOneComesBack) {
    const AppLifecycle& lifecycle = app.GetPlatform().lifecycle;
    // The order matters: each event reverses the state left by the one before, so an event that is
    // ignored shows up as a wrong state.
    for (const auto& [windowEvent, background] :
         {std::pair{SDL_WINDOWEVENT_HIDDEN, true}, {SDL_WINDOWEVENT_SHOWN, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
          {SDL_WINDOWEVENT_RESTORED, false}}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(windowEvent);
        SDL_PushEvent(&event);
        app.Loop().RunFrame();
        EXPECT_EQ(lifecycle.InBackground(), background) << "window event " << windowEvent;
    }
}

}  // namespace
}  // namespace engine
