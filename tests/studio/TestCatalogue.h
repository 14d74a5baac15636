#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace studio::test {

// A temporary folder, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// A small valid catalogue: two levels, a handful of questions covering a
// portrait, a badge with a solved picture and a highlight, on a few keyboards.
// Tests change its JSON and write it out.
struct TestCatalogue {
    nlohmann::ordered_json generalData;
    nlohmann::ordered_json dbInfo;
    nlohmann::ordered_json names;
    nlohmann::ordered_json levels;  // array of level files' contents, written as 01-x.json, 02-x.json ...

    static TestCatalogue Valid();
    void Write(const std::filesystem::path& folder) const;
    // One small PNG per picture the catalogue names (sheets sized to their rows).
    void WritePictures(const std::filesystem::path& folder) const;
};

std::string Png(std::uint32_t width, std::uint32_t height);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace studio::test
