#pragma once

#include <filesystem>

namespace engine {
class Application;
class Node;
}  // namespace engine

namespace game {

class GameData;

// What the kit needs once per run, on the boot scene's managers: the interface art
// ("<content>/interface"), the canvas fitting, and the sound effects ("<content>/Sounds") behind
// the profile's switches (vibration included). The main scene adds its MusicBackround itself
// ("<content>/Music"), as the music lives with that scene.
void BootKit(engine::Application& app, engine::Node& managers, GameData& profile,
             const std::filesystem::path& contentFolder);

}  // namespace game
