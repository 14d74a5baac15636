#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/art/generator/ArtSpec.h"

namespace content::art {

// One picture file to make.
struct PictureJob {
    enum class Form { Still, Full, Sheet };
    std::string file;  // relative to the content folder: "Images/q_0101.png"
    Form form = Form::Still;
    ArtSpec art;
    std::string name;  // the answer, written on a Full picture
    int rows = 0;      // Sheet: rows of 10 cells
    int frames = 0;    // Sheet: cells that hold frames
    std::string where; // file and entry, for log lines
};

// Reads the level files of the catalogue (one JSON document per level) into the
// pictures they need and the nations whose flags the game looks up. A file or
// an entry that cannot be used is logged and skipped; the rest still builds.
class Catalogue {
public:
    // False when the folder cannot be listed.
    bool Read(const std::filesystem::path& folder);
    const std::vector<PictureJob>& Pictures() const { return pictures; }
    // Nation name as the questions give it → flag-icons code.
    const std::map<std::string, std::string>& Nations() const { return nations; }

    // The packaged name's file stem: the picture name with every ".png"
    // removed, or nothing when it is empty or could leave the picture folder.
    static std::optional<std::string> ImageStem(const std::string& image);
    // A nation name that is safe as a file name.
    static bool IsSafeFileName(const std::string& name);

private:
    void ReadLevel(const std::filesystem::path& file);
    void AddPicture(PictureJob job);

    std::vector<PictureJob> pictures;
    std::map<std::string, size_t> byFile;
    std::map<std::string, std::string> nations;
    std::map<std::string, std::string> nationsWhere;
};

}  // namespace content::art
