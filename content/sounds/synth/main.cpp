// brevanta-sounds: synthesises the game's sound effects and music loops.
//
//   brevanta-sounds --out DIR [--stamp FILE]
// writes DIR/Sounds/<id>.wav for every effect id and DIR/Music/<id>.wav for each loop.

#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "content/sounds/synth/MusicLoops.h"
#include "content/sounds/synth/SoundEffects.h"
#include "content/sounds/synth/Wav.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using namespace content::sounds;

int main(int argc, char** argv) {
    std::filesystem::path out, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--out")
            out = argv[i + 1];
        else if (key == "--stamp")
            stamp = argv[i + 1];
        else
            out.clear();
    }
    if (out.empty() || argc % 2 == 0) {
        std::cerr << "usage: brevanta-sounds --out DIR [--stamp FILE]\n";
        return 2;
    }
    bool ok = true;
    const auto write = [&](const std::filesystem::path& path, const std::optional<Rendered>& clip) {
        if (!clip) engine::Log::Error("sounds: nothing to write to " + path.string());
        return clip && Wav::Write(path, clip->samples);
    };
    // The loops take most of the time and do not depend on each other.
    std::vector<std::future<std::optional<Rendered>>> loops;
    for (const auto& id : MusicLoops::Ids())
        loops.push_back(std::async(std::launch::async, [id] { return MusicLoops::Make(id); }));
    for (const auto& id : SoundEffects::Ids()) ok = write(out / "Sounds" / (id + ".wav"), SoundEffects::Make(id)) && ok;
    for (std::size_t i = 0; i < loops.size(); ++i)
        ok = write(out / "Music" / (MusicLoops::Ids()[i] + ".wav"), loops[i].get()) && ok;
    if (!ok) {
        engine::Log::Error("sounds: some files could not be written under " + out.string());
        return 1;
    }
    if (!stamp.empty() && !engine::files::WriteDurably(stamp, "ok\n")) return 1;
    return 0;
}
