#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "content/art/generator/Palette.h"

namespace content::art {

// What one picture shows, read from the catalogue's `art` object. Every field
// has a value after Read: missing or unknown ones get a default picked from
// the seed, so two pictures without art still look different.
struct ArtSpec {
    std::string kind;
    std::vector<Rgb> colors;  // at least three
    std::string flag;         // flag-icons code, empty for none
    int number = 0;           // shirt number, 0 for none
    std::string position;     // "GK", "DF", "MF", "FW" or empty
    std::string pattern;
    std::string shape;
    std::string motif;
    std::string hair;
    Rgb skin;
    Rgb hairColor;
    bool beard = false;
    bool glasses = false;
    std::string attire;  // a coach's: "suit", "tracksuit", "coat" or "sweater"
    std::string trophy;
    std::string roof;
    std::string size;
    std::string action;
    int era = 0;
    // Which of a drawing's framings (layout, backdrop) is used: pictures that
    // would look alike pick different ones. 0 to 99; defaults from the seed.
    int framing = 0;
    std::uint32_t seed = 0;

    // `where` names the file and entry for the log lines about bad values.
    // `categoryId` decides the kind when the art gives none.
    static ArtSpec Read(const nlohmann::json& art, int categoryId, std::uint32_t seed,
                        const std::string& where);
    static std::string KindOfCategory(int categoryId);
    static bool IsFlagCode(const std::string& code);
};

}  // namespace content::art
