/*
 * Executes one line of text as a command against the running application and answers with a JSON
 * object whose "ok" tells whether it worked. Execute chooses by the first word; simple commands
 * answer at once, while advance, wait and drag need frames to pass. In a window those three run as
 * routines on the loop and reply after Execute has returned; headless they step the frames
 * themselves, so the reply comes before it returns. Input commands go through the world's pointer,
 * key and text calls, as input from SDL does, so Execute belongs on the loop's thread.
 */
#include "engine/app/ControlInterface.h"

#include <charconv>
#include <chrono>
#include <thread>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;

json Error(std::string message) { return json{{"ok", false}, {"error", std::move(message)}}; }

// A carriage return is dropped at the end only, which lets lines ending in CR LF work.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number, so "1.5s" and an empty text are refused. The check for
    // finite values is needed because from_chars also accepts "inf" and "nan".
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// With `drawnOnly`, only a text that is drawn: its component is live.
const std::string* TextOf(const Node& node, bool drawnOnly = false) {
    for (const auto& component : node.Components())
        if (const std::string* text = component->DebugText(); text != nullptr && (!drawnOnly || component->IsLive()))
            return text;
    return nullptr;
}

bool Interactable(const Node& node) {
    for (const auto& component : node.Components())
        if (component->IsLive() && component->DebugInteractable()) return true;
    return false;
}

// Multiplied from the node up to its root: 0.5 on a parent and 0.5 on the node give 0.25.
// Components that are not live do not count.
float EffectiveAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        for (const auto& component : n->Components())
            if (component->IsLive()) alpha *= component->SubtreeAlpha();
    return alpha;
}

// Rectangles in canvas units, as the commands' positions are, so a window answers as headless does.
json Describe(const Node& node) {
    // World bounds are in pixels: at a scale of 0.5, a node 200 pixels wide is reported as 400
    // units. Without a usable scale the pixels are given as they are.
    const Rect pixels = node.WorldBounds();
    const float scale = node.GetWorld().CanvasScale();
    const Rect r = scale > 0 ? Rect{pixels.x / scale, pixels.y / scale, pixels.width / scale, pixels.height / scale}
                             : pixels;
    json entry{{"name", node.Name()},
               {"path", node.Path()},
               {"active", node.ActiveInHierarchy()},
               {"rect", {r.x, r.y, r.width, r.height}},
               {"interactable", Interactable(node)},
               {"alpha", EffectiveAlpha(node)}};
    if (const std::string* text = TextOf(node)) entry["text"] = *text;
    return entry;
}

// Builds one flat list with each parent ahead of its children; the nesting shows only in the
// paths.
void DescribeTree(const Node& node, json& out) {
    out.push_back(Describe(node));
    for (std::size_t i = 0; i < node.ChildCount(); ++i) DescribeTree(node.Child(i), out);
}

// The button that carries a label: the label's first interactable node on the way up.
Node* ButtonOf(Node& label) {
    // Stops short of a node without a parent, so a root is never taken for a button.
    for (Node* n = &label; n != nullptr && n->Parent() != nullptr; n = n->Parent())
        if (Interactable(*n)) return n;
    return nullptr;
}

// The first shown node whose own text is `text`, searched in drawing order from the top; with
// `onButton`, only labels that a button carries.
Node* FindShownText(Node& node, std::string_view text, bool onButton) {
    // A hidden node ends the search for its whole subtree.
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return nullptr;
    // Children come before the node itself and the last child first, the reverse of drawing order,
    // so of two equal texts the one on top is found.
    for (std::size_t i = node.ChildCount(); i-- > 0;)
        if (Node* found = FindShownText(node.Child(i), text, onButton)) return found;
    const std::string* own = TextOf(node, true);
    return own != nullptr && *own == text && (!onButton || ButtonOf(node) != nullptr) ? &node : nullptr;
}

}  // namespace

// The line is only a view, so whatever a routine needs after this call has to be copied, as Wait
// and Drag do with the path.
void ControlInterface::Execute(std::string_view line, Reply reply) {
    line = Trim(line);
    const auto space = line.find(' ');
    const std::string_view command = line.substr(0, space);
    // A command without a space takes the whole line and leaves the rest empty, which each command
    // then judges for itself.
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space + 1));
    if (command.empty()) return reply(Error("empty command"));

    if (command == "advance") {
        const auto seconds = ParseNumber(rest);
        if (!seconds || *seconds < 0 || *seconds > 86400) return reply(Error("advance needs seconds (0 to 86400)"));
        if (app.Options().headless) {
            app.Advance(*seconds);
            return reply(json{{"ok", true}, {"time", app.Loop().Time().time}});
        }
        // Clock time: a paused game (time scale 0) must still answer.
        app.Loop().Routines().Start(MakeRoutine([this, reply, wait = *seconds]() -> Routine {
            co_await SecondsRealtime(wait);
            reply(json{{"ok", true}, {"time", app.Loop().Time().time}});
        }));
        // The routine above replies once the time has passed; the caller must not take this return
        // for the answer.
        return;
    }
    if (command == "wait") return Wait(rest, reply);
    if (command == "tap") return reply(Tap(rest));
    if (command == "tap-text") return reply(TapText(rest));
    if (command == "drag") return Drag(rest, reply);
    if (command == "key") return reply(Key(rest));
    if (command == "type") return reply(Type(rest));
    if (command == "screenshot") return reply(Screenshot(rest));
    if (command == "tree") return reply(Tree(rest));
    if (command == "background") {
        app.GoToBackground();
        return reply(json{{"ok", true}});
    }
    if (command == "foreground") {
        app.ComeToForeground();
        return reply(json{{"ok", true}});
    }
    if (command == "quit") {
        // This only asks for the end, so the reply below still goes out before the run loop stops.
        app.Quit();
        return reply(json{{"ok", true}});
    }
    reply(Error("unknown command '" + std::string(command) + "'"));
}

// Presses a node the way a finger would, at its centre, and refuses with a reason when a real
// finger could not reach it there. Nothing is pressed on any of the error paths.
json ControlInterface::TapNode(Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyed()) return Error("'" + node.Path() + "' is not shown");
    World& world = app.GetWorld();
    // Taken now: the tap may destroy the node (a popup closing itself).
    const std::string path = node.Path();
    const Vec2 center = node.WorldBounds().Center();
    // Canvas units times scale gives pixels, the unit of the centre. On a screen 1080 wide, x =
    // 1079 is still on it and x = 1080 is off.
    const Vec2 screen = world.CanvasSize() * world.CanvasScale();
    if (center.x < 0 || center.y < 0 || center.x >= screen.x || center.y >= screen.y)
        return Error("'" + path + "' is off the screen");
    // A finger there would press something else, or nothing: say so and press nothing.
    Node* hit = world.HitTest(center);
    if (hit == nullptr) return Error("nothing at the centre of '" + path + "' takes input");
    const std::string hitPath = hit->Path();
    // A hit on a child (the label within a button) or on a parent (the button around a label)
    // still counts as the node. Anything else, such as a popup lying over it, is reported as
    // covering it.
    if (hit != &node && !hit->IsDescendantOf(node) && !node.IsDescendantOf(*hit)) {
        json error = Error("'" + path + "' is covered by '" + hitPath + "'");
        error["hit"] = hitPath;
        return error;
    }
    world.PointerDown(0, center);
    world.PointerUp(0, center);
    // Headless, this runs one frame so that the effects of the tap are in place before the answer.
    // In a window Advance does nothing and the loop's own next frame does that work.
    app.Advance(Application::kFixedStep);
    return json{{"ok", true}, {"path", path}, {"hit", hitPath}};
}

json ControlInterface::Tap(std::string_view path) {
    Node* node = app.GetWorld().Find(path);
    if (node == nullptr) return Error("no node at '" + std::string(path) + "'");
    return TapNode(*node);
}

json ControlInterface::TapText(std::string_view text) {
    World& world = app.GetWorld();
    // A button showing the text, else the text itself (a title with the same words yields).
    for (const bool onButton : {true, false}) {
        // Within a pass the persistent tree comes before the scene's. A button in either still
        // beats a plain text in the other, because the first pass covers both trees.
        Node* label = FindShownText(world.PersistentRoot(), text, onButton);
        if (label == nullptr) label = FindShownText(world.SceneRoot(), text, onButton);
        if (label == nullptr) continue;
        Node* button = ButtonOf(*label);
        return TapNode(button != nullptr ? *button : *label);
    }
    return Error("no shown text '" + std::string(text) + "'");
}

void ControlInterface::Drag(std::string_view arguments, const Reply& reply) {
    // PATH may contain spaces: the last two words are the distances.
    const auto lastSpace = arguments.rfind(' ');
    // For "Menu/Big Button 30 -40" the two spaces found are those around 30, which leaves the path
    // "Menu/Big Button" with its own space intact.
    const auto middleSpace = lastSpace == std::string_view::npos ? lastSpace : arguments.rfind(' ', lastSpace - 1);
    if (middleSpace == std::string_view::npos) return reply(Error("drag needs PATH DX DY"));
    const auto dx = ParseNumber(arguments.substr(middleSpace + 1, lastSpace - middleSpace - 1));
    const auto dy = ParseNumber(arguments.substr(lastSpace + 1));
    const std::string_view path = Trim(arguments.substr(0, middleSpace));
    if (!dx || !dy) return reply(Error("drag needs numeric DX DY"));
    World& world = app.GetWorld();
    Node* node = world.Find(path);
    if (node == nullptr) return reply(Error("no node at '" + std::string(path) + "'"));
    if (!node->ActiveInHierarchy()) return reply(Error("'" + std::string(path) + "' is not shown"));
    const std::string nodePath = node->Path();  // the drag may destroy the node
    const Vec2 start = node->WorldBounds().Center();
    const float scale = world.CanvasScale();
    // The command gives canvas units, while the pointer works in pixels: a DX of 100 at a scale of
    // 0.5 moves 50 pixels.
    const Vec2 distance{static_cast<float>(*dx) * scale, static_cast<float>(*dy) * scale};
    // A finger takes about a sixth of a second: ten frames of movement, so velocities are real.
    // The moves go frame by frame, headless on fixed steps and in a window in real time.
    auto finished = std::make_shared<bool>(false);
    app.Loop().Routines().Start(MakeRoutine([&world, start, distance, nodePath, reply, finished]() -> Routine {
        constexpr int kSteps = 10;
        world.PointerDown(0, start);
        for (int i = 1; i <= kSteps; ++i) {
            co_await NextFrame();
            // Each position is worked out from the start rather than added to the last one, so
            // rounding does not pile up: for 50 pixels the steps lie at 5, 10 and so on to 50.
            world.PointerMove(0, start + distance * (static_cast<float>(i) / kSteps));
        }
        world.PointerUp(0, start + distance);
        // One more frame after the release, so the answer comes when the world has had a chance to
        // act on it.
        co_await NextFrame();
        *finished = true;
        reply(json{{"ok", true}, {"path", nodePath}});
    }));
    // In a window the routine carries on with the loop's frames and replies by itself.
    if (!app.Options().headless) return;
    while (!*finished && !app.QuitRequested()) app.Advance(Application::kFixedStep);
    // After a quit no more frames run, so the routine cannot reach its reply and the answer has to
    // come from here.
    if (!*finished) reply(Error("the program quit during the drag"));
}

json ControlInterface::Key(std::string_view name) {
    World& world = app.GetWorld();
    if (name == "back" || name == "escape") {
        // Qualified with the namespace because inside this class plain Key names the method.
        world.KeyDown(engine::Key::Escape);
    } else if (name == "enter") {
        world.KeyDown(engine::Key::Enter);
    } else if (name == "backspace") {
        world.KeyDown(engine::Key::Backspace);
    } else {
        return Error("unknown key '" + std::string(name) + "'");
    }
    app.Advance(Application::kFixedStep);
    return json{{"ok", true}};
}

json ControlInterface::Type(std::string_view text) {
    World& world = app.GetWorld();
    // Without a focused field the text has no receiver, so the command reports an error instead of
    // claiming success.
    if (world.Focus() == nullptr) return Error("no field has the focus");
    world.TextInput(text);
    app.Advance(Application::kFixedStep);
    return json{{"ok", true}};
}

json ControlInterface::Screenshot(std::string_view file) {
    if (file.empty()) return Error("screenshot needs a file");
    // The application draws a fresh frame for this, so the command also works headless, where
    // frames are otherwise not drawn.
    if (!app.Screenshot(std::filesystem::path(file))) return Error("cannot write '" + std::string(file) + "'");
    return json{{"ok", true}, {"file", std::string(file)}};
}

void ControlInterface::Wait(std::string_view arguments, const Reply& reply) {
    const auto space = arguments.rfind(' ');
    // The last word is the limit, so the path may contain spaces. A missing, zero or negative
    // limit is refused, as is one above an hour.
    const auto limit = space == std::string_view::npos ? std::nullopt : ParseNumber(arguments.substr(space + 1));
    if (!limit || *limit <= 0 || *limit > 3600) return reply(Error("wait needs a path and seconds (up to 3600)"));
    const std::string nodePath(Trim(arguments.substr(0, space)));
    World& world = app.GetWorld();
    // Looks the path up anew each time, because the node may be created or destroyed from one
    // frame to the next; a kept pointer could dangle.
    auto shown = [&world, nodePath] {
        const Node* node = world.Find(nodePath);
        return node != nullptr && node->ActiveInHierarchy() && !node->IsDestroyed();
    };
    auto answer = [this, nodePath, seconds = *limit](bool found) {
        if (!found) return Error("'" + nodePath + "' was not shown within " + std::to_string(seconds) + " s");
        return json{{"ok", true}, {"path", nodePath}, {"time", app.Loop().Time().time}};
    };
    // Measured in real time rather than the loop's, so a paused game cannot hold the wait open
    // past its limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*limit);
    if (!app.Options().headless) {
        app.Loop().Routines().Start(MakeRoutine([shown, answer, deadline, reply]() -> Routine {
            while (!shown() && std::chrono::steady_clock::now() < deadline) co_await NextFrame();
            // Checked once more after the loop, so a node that appeared in the very last frame
            // still counts as found.
            reply(answer(shown()));
        }));
        return;
    }
    // Frames at the pace of the clock, so what waits on the network sees time pass as in a window.
    while (!shown() && std::chrono::steady_clock::now() < deadline && !app.QuitRequested()) {
        // Taken before the frame runs, so the work counts towards the 1/60 s: a frame of 6 ms
        // sleeps for about 10.7 ms, and one that overruns does not sleep at all.
        const auto frameEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(Application::kFixedStep);
        app.Advance(Application::kFixedStep);
        std::this_thread::sleep_until(frameEnd);
    }
    reply(answer(shown()));
}

json ControlInterface::Tree(std::string_view path) {
    World& world = app.GetWorld();
    json nodes = json::array();
    // Without a path the children of both roots are listed, the scene's first, and the roots
    // themselves are left out. With a path the named node leads its own list.
    if (path.empty()) {
        for (Node* root : {&world.SceneRoot(), &world.PersistentRoot()})
            for (std::size_t i = 0; i < root->ChildCount(); ++i) DescribeTree(root->Child(i), nodes);
    } else {
        Node* node = world.Find(path);
        if (node == nullptr) return Error("no node at '" + std::string(path) + "'");
        DescribeTree(*node, nodes);
    }
    return json{{"ok", true}, {"nodes", std::move(nodes)}};
}

}  // namespace engine
