#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Application;
class Node;

// The control interface: one command per line in, one JSON line per command out. Tests, bots and
// reviewers drive the game with it, headless or in a window.
//   tap PATH | tap-text TEXT | drag PATH DX DY | key back|enter|backspace | type TEXT
//   advance SECONDS | wait PATH SECONDS | screenshot FILE | tree [PATH] | background | foreground | quit
// Positions, distances and the tree's rectangles are in canvas units. A tap presses the centre
// of its node, and only when a finger there would reach the node: off the screen or under another
// node it presses nothing. `wait` runs frames in real time until the node at PATH is shown, for at
// most SECONDS of clock time (what the game waits for may be on the network). An unknown or failed command answers {"ok": false, "error": "..."} and
// the program goes on.
class ControlInterface {
public:
    explicit ControlInterface(Application& application) : app(application) {}

    using Reply = std::function<void(const nlohmann::json& answer)>;
    // Runs one command line. The reply comes at once, except for `advance` and `drag` in a window,
    // which answer when that much real time, or the drag's frames, have passed.
    void Execute(std::string_view line, Reply reply);

private:
    nlohmann::json Tap(std::string_view path);
    nlohmann::json TapText(std::string_view text);
    void Drag(std::string_view arguments, const Reply& reply);
    void Wait(std::string_view arguments, const Reply& reply);
    nlohmann::json Key(std::string_view name);
    nlohmann::json Type(std::string_view text);
    nlohmann::json Screenshot(std::string_view file);
    nlohmann::json Tree(std::string_view path);
    nlohmann::json TapNode(Node& node);

    Application& app;
};

}  // namespace engine
