// brevanta-art: draws every picture the catalogue names, renders the flags,
// and writes them as PNG files under the content folder.
//
//   brevanta-art --catalogue DIR --templates DIR --flags DIR --out DIR --work DIR
//                [--jobs N] [--rsvg PROGRAM] [--stamp FILE]

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "content/art/generator/Catalogue.h"
#include "content/art/generator/FlagSet.h"
#include "content/art/generator/Picture.h"
#include "content/art/generator/Renderer.h"
#include "content/art/generator/Templates.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using namespace content::art;

namespace {

// Both sizes keep the ratio 4:3, since main renders SVG files from the same FlagSet at either
// size.
constexpr int kCountryFlagWidth = 120, kCountryFlagHeight = 90;
constexpr int kNationFlagWidth = 160, kNationFlagHeight = 120;

// The 2 marks a bad command line; main answers 1 for the failures it detects after the arguments
// are read.
int Usage() {
    std::cerr << "usage: brevanta-art --catalogue DIR --templates DIR --flags DIR --out DIR --work DIR [--jobs N] [--rsvg PROGRAM] [--stamp FILE]\n";
    return 2;
}

// Removes the pictures of an earlier run that this run no longer makes, so a
// renamed or deleted question does not leave its picture in the package.
void RemoveStale(const fs::path& folder, const std::set<fs::path>& keep) {
    // The error_code forms keep a missing folder from throwing: the scan then ends before it
    // starts.
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    if (error) return;
    for (; it != end; it.increment(error)) {
        if (error) break;
        // Paths are compared as spelled, so `keep` must be built from the same `out` as `folder`.
        // With out "art", "art/flags/FR.png" matches the entry found there; an absolute spelling
        // of the same file would not, and the picture would be deleted.
        if (it->path().extension() == ".png" && !keep.count(it->path())) {
            engine::Log::Info("art: removing " + it->path().string() + ", no longer in the catalogue");
            fs::remove(it->path(), error);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        // Options come in pairs, so a last key without a value gives the usage text. A key given
        // twice keeps its later value.
        if (key.rfind("--", 0) != 0 || i + 1 >= argc) return Usage();
        options[key.substr(2)] = argv[++i];
    }
    for (const char* required : {"catalogue", "templates", "flags", "out", "work"})
        if (!options.count(required)) return Usage();
    // hardware_concurrency may answer 0 when the count is unknown, and atoi gives 0 for text that
    // is not a number; either way one job remains.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (options.count("jobs")) jobs = std::max(1, std::atoi(options["jobs"].c_str()));

    const fs::path out = options["out"];
    Templates templates;
    if (!templates.Load(options["templates"])) {
        engine::Log::Error("art: no templates in " + options["templates"]);
        return 1;
    }
    FlagSet flags;
    if (!flags.Load(options["flags"])) {
        engine::Log::Error("art: no flags in " + options["flags"] + " (is the flag-icons package installed?)");
        return 1;
    }
    Catalogue catalogue;
    if (!catalogue.Read(options["catalogue"])) return 1;

    // Holds `flags` by reference, so it may be called only while that object lives, here until
    // main returns.
    auto flagDrawer = [&flags](const std::string& code, double x, double y, double w, double h) {
        return flags.Nested(code, x, y, w, h);
    };
    Renderer renderer(options["work"], jobs, options.count("rsvg") ? options["rsvg"] : "rsvg-convert");
    std::set<fs::path> made;
    for (const auto& job : catalogue.Pictures()) {
        PaintContext context{job.art, "p-", templates, flagDrawer, 0};
        // Stills and full pictures are squares of kSize; a sheet is kColumns cells wide and one
        // kCell taller for each row.
        switch (job.form) {
            case PictureJob::Form::Still:
                renderer.Add(Picture::Still(context), job.file, Picture::kSize, Picture::kSize);
                break;
            case PictureJob::Form::Full:
                renderer.Add(Picture::Full(context, job.name), job.file, Picture::kSize, Picture::kSize);
                break;
            case PictureJob::Form::Sheet:
                renderer.Add(Picture::Sheet(context, job.rows, job.frames), job.file, Picture::kColumns * Picture::kCell,
                             job.rows * Picture::kCell);
                break;
        }
        // Noted when queued, before anything is rendered, so a picture whose rendering fails is
        // still wanted and its earlier file is not taken for stale.
        made.insert(out / job.file);
    }
    // The game asks for "flags/" + the player's country code, which it keeps in upper case.
    for (const auto& code : flags.Codes()) {
        // Leaves out longer codes such as "gb-eng"; the loop over the nations can still use them.
        if (code.size() != 2) continue;
        std::string upper = code;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto svg = engine::files::ReadAll(flags.File(code));
        if (!svg) continue;
        fs::path file = fs::path("flags") / (upper + ".png");
        renderer.Add(*svg, file, kCountryFlagWidth, kCountryFlagHeight);
        made.insert(out / file);
    }
    for (const auto& [nation, code] : catalogue.Nations()) {
        // A nation skipped in this loop stays out of `made`, so RemoveStale deletes its picture
        // from an earlier run.
        if (code.empty()) {
            engine::Log::Warning("art: no question gives a flag code (art.flag) for the nation \"" + nation +
                                 "\"; FootballFlags/" + nation + ".png not made");
            continue;
        }
        if (!flags.Has(code)) {
            engine::Log::Warning("art: flag-icons has no flag \"" + code + "\" for " + nation);
            continue;
        }
        auto svg = engine::files::ReadAll(flags.File(code));
        if (!svg) continue;
        fs::path file = fs::path("FootballFlags") / (nation + ".png");
        renderer.Add(*svg, file, kNationFlagWidth, kNationFlagHeight);
        made.insert(out / file);
    }

    bool ok = renderer.Run(out);
    // Runs even when rendering failed, and leaves files outside these three folders alone.
    for (const char* folder : {"Images", "flags", "FootballFlags"}) RemoveStale(out / folder, made);
    engine::Log::Info("art: " + std::to_string(renderer.Rendered()) + " rendered, " + std::to_string(renderer.Reused()) +
                      " unchanged, " + std::to_string(made.size()) + " pictures in all");
    if (!ok) return 1;
    // Written last and only when rendering succeeded, so a failed rendering leaves an earlier
    // stamp untouched.
    if (options.count("stamp") && !engine::files::WriteDurably(options["stamp"], std::to_string(made.size()) + "\n")) return 1;
    return 0;
}
