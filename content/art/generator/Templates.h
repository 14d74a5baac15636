#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace content::art {

// The SVG fragments the drawings are built from (badge motifs, trophies, shared
// gradients), kept as files so an artist can change a shape without touching code.
// A fragment names its colours as {{key}} placeholders.
class Templates {
public:
    using Values = std::map<std::string, std::string>;

    // Loads every .svg under the folder, named by its path without ".svg"
    // ("motifs/lion"). False, with a log line, when the folder cannot be read.
    bool Load(const std::filesystem::path& folder);
    bool Has(const std::string& name) const { return fragments.count(name) != 0; }
    // The fragment with its placeholders filled; an unknown name or a
    // placeholder without a value is logged and left empty.
    std::string Fill(const std::string& name, const Values& values) const;

    static std::string Substitute(const std::string& text, const Values& values,
                                  const std::string& where);

private:
    std::map<std::string, std::string> fragments;
};

}  // namespace content::art
