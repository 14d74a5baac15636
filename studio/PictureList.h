#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "studio/Catalogue.h"

namespace studio {

// Every picture the catalogue names: level covers, question pictures, and the
// solved ("full_") picture of the categories that have one.
class PictureList {
public:
    struct Picture {
        std::string name;  // as the content gives it, e.g. "q_0101.png"
        std::string file;  // catalogue file and entry that name it, for messages
        std::string entry;
        int sheetRows = 0;  // > 0 for a highlight's sprite sheet
    };

    static std::vector<Picture> Of(const Catalogue& catalogue);
    // Categories 4 to 10 (club ... retro) show a "full_" picture once solved.
    static bool HasFullPicture(int categoryId);
    // A single file name of a safe character set ending in ".png", so it can
    // neither leave the pictures folder nor be refused by the server.
    static bool IsValidName(std::string_view name);
    // The file the art build writes for a picture name: the name without any
    // ".png", plus ".png", as packaged pictures are looked up.
    static std::string FileName(std::string_view name);
    static std::string EntryOf(const nlohmann::ordered_json& question);
};

}  // namespace studio
