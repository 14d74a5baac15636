// The `brevanta` program: parses the command line and runs the game, the widget gallery, or one
// delivery of the reminders that are due.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/gallery/Gallery.h"
#include "engine/platform/ReminderDelivery.h"
#include "game/app/GameBoot.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/ServerAddress.h"

namespace {

// "WIDTHxHEIGHT" in pixels.
std::optional<engine::Vec2> ParseSize(const std::string& text) {
    int width = 0, height = 0;
    char separator = 0;
    // All three parts must convert, the separator must be a small x, and both sides must lie from
    // 64 to 8192 inclusive. "1280x720" passes; "1280X720", "1280x" and "32x720" do not.
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &separator, &height) != 3 || separator != 'x' || width < 64 ||
        height < 64 || width > 8192 || height > 8192)
        return std::nullopt;
    return engine::Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

// Reads the options into plain locals, copies over those that were given, then takes one of three
// ways: reminder delivery, gallery or game. A malformed server, safe area or window value exits
// with 2, a failed start-up with 1.
int main(int argc, char** argv) {
    engine::ApplicationOptions options;
    CLI::App cli{"Brevanta, the football word-guessing game"};
    bool gallery = false;
    bool deliverReminders = false;
    std::string windowSize, safeArea, dataDir, language, screenshot, server, resources;
    game::GameBoot::Options boot;
    std::uint64_t seed = 0;
    std::int64_t clockStart = 0;
    double runSeconds = 0;
    cli.add_flag("--headless", options.headless, "run without a window (fixed 1/60 s frames)");
    cli.add_flag("--control", options.control, "read control commands on standard input, answer JSON lines");
    cli.add_flag("--gallery", gallery, "open the widget gallery");
    cli.add_flag("--deliver-reminders", deliverReminders, "show the reminders that are due and exit (for a user timer)");
    cli.add_option("--seed", seed, "make every random source deterministic");
    cli.add_option("--clock", clockStart, "the device clock at start, in Unix seconds");
    cli.add_option("--data-dir", dataDir, "keep every file under this folder");
    cli.add_option("--safe-area", safeArea, "safe-area insets TOP,RIGHT,BOTTOM,LEFT in pixels");
    cli.add_option("--language", language, "use this language in place of the system's");
    cli.add_option("--window", windowSize, "window size WIDTHxHEIGHT in pixels");
    cli.add_option("--run-seconds", runSeconds, "stop after this long");
    cli.add_option("--screenshot", screenshot, "write a PNG of the last frame at exit");
    cli.add_option("--server", server, "the studio server's base address (else BREVANTA_SERVER, else the local one)");
    cli.add_option("--resources", resources, "the packaged resources' folder (else the build's content folder)");
    // Written straight into the boot options, so their default of 2.5 seconds stands when the
    // option is absent. A value outside 0 to 60 fails the parse.
    cli.add_option("--loading-time", boot.loadingTime, "the loading screen's minimum time in seconds")
        ->check(CLI::Range(0.0, 60.0));
    // The macro returns from main itself, with the library's exit code, on a parse error and also
    // after printing the help.
    CLI11_PARSE(cli, argc, argv);

    // The count tells a given value from the default, so "--seed 0" sets a seed of 0 while leaving
    // the option out sets none. The same goes for the clock and the run time; the text options
    // below treat an empty value as not given.
    if (cli.count("--seed") != 0) options.seed = seed;
    if (cli.count("--clock") != 0) options.clockStart = clockStart;
    if (cli.count("--run-seconds") != 0) options.runSeconds = runSeconds;
    if (!screenshot.empty()) options.screenshotAtExit = screenshot;
    if (!dataDir.empty()) options.platform.dataDir = dataDir;
    if (!language.empty()) options.platform.language = language;
    // Passes on whether the option was present, not just its text, so that the fallbacks apply
    // only when it was left out.
    if (!game::ServerAddress::Configure(cli.count("--server") != 0 ? std::optional(server) : std::nullopt)) return 2;
    if (!safeArea.empty()) {
        options.platform.safeArea = engine::SafeAreaInsets::Parse(safeArea);
        if (!options.platform.safeArea) {
            std::fprintf(stderr, "--safe-area: expected TOP,RIGHT,BOTTOM,LEFT, got '%s'\n", safeArea.c_str());
            return 2;
        }
    }
    if (!windowSize.empty()) {
        const auto size = ParseSize(windowSize);
        if (!size) {
            std::fprintf(stderr, "--window: expected WIDTHxHEIGHT, got '%s'\n", windowSize.c_str());
            return 2;
        }
        options.windowSize = *size;
    }

    // Must come before GameBoot::Start, which asks for the packaged folder while setting up the
    // pictures.
    if (!resources.empty()) game::PackagedResources::UseFolder(resources);
    // Leaves before an Application is constructed, so only the platform options, such as the data
    // folder and the language, have an effect on a delivery.
    if (deliverReminders) return engine::DeliverReminders(options.platform);

    engine::Application app(options);
    if (!app.Initialize()) return 1;
    if (gallery) {
        // The gallery takes scene number 0 for itself. No GameBoot exists on this path, so neither
        // the save store nor the game's managers are started.
        app.Scenes().Register(0, [&app](engine::Node& root) { engine::BuildGallery(app, root); });
        app.Scenes().Load(0);
        return app.Run();
    }
    // Declared after the application and so destroyed before it, as its destructor still uses the
    // application's platform.
    game::GameBoot game(app, boot);
    if (!game.Start()) return 1;
    return app.Run();
}
