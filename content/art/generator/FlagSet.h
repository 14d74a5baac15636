#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content::art {

// The flag-icons pictures (one SVG per code in its 4x3 folder), for the flag
// files of the game and for drawing a flag onto a player's card.
class FlagSet {
public:
    // False, with a log line, when the folder holds no flags.
    bool Load(const std::filesystem::path& folder);
    bool Has(const std::string& code) const { return flags.count(code) != 0; }
    std::filesystem::path File(const std::string& code) const { return folder / (code + ".svg"); }
    // Every code in the set, sorted.
    std::vector<std::string> Codes() const;
    // The flag as a nested <svg> filling the box, or empty when there is no such flag.
    std::string Nested(const std::string& code, double x, double y, double width, double height) const;

private:
    struct Flag {
        std::string viewBox;
        std::string inner;
    };
    std::filesystem::path folder;
    std::map<std::string, Flag> flags;
};

}  // namespace content::art
