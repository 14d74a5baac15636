// brevanta-sounds: synthesises the game's sound effects and music loops.
//
//   brevanta-sounds --out DIR [--stamp FILE]
// writes DIR/Sounds/<id>.wav for every effect id and DIR/Music/<id>.wav for each loop.

#include <filesystem>
#include <iostream>
#include <string>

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
        if (key == "--out") out = argv[i + 1];
        else if (key == "--stamp") stamp = argv[i + 1];
        else out.clear();
    }
    if (out.empty() || argc % 2 == 0) {
        std::cerr << "usage: brevanta-sounds --out DIR [--stamp FILE]\n";
        return 2;
    }
    bool ok = true;
    for (const auto& id : SoundEffects::Ids())
        ok = Wav::Write(out / "Sounds" / (id + ".wav"), *SoundEffects::Make(id)) && ok;
    for (const auto& id : MusicLoops::Ids())
        ok = Wav::Write(out / "Music" / (id + ".wav"), *MusicLoops::Make(id)) && ok;
    if (!ok) {
        engine::Log::Error("sounds: some files could not be written under " + out.string());
        return 1;
    }
    if (!stamp.empty() && !engine::files::WriteDurably(stamp, "ok\n")) return 1;
    return 0;
}
