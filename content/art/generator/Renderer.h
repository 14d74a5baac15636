#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content::art {

// Turns SVG documents into PNG files with rsvg-convert, several at a time.
// Each document is kept in a work folder after it rendered, so a later run
// renders only the pictures whose document changed.
class Renderer {
public:
    // `program` is the rsvg-convert to run: a path, or a name looked up on PATH.
    Renderer(std::filesystem::path workFolder, int jobs, std::string program = "rsvg-convert");

    // `png` is relative to `outFolder` given to Run.
    void Add(std::string svg, std::filesystem::path png, int width, int height);
    // False when any picture failed to render (each failure is logged).
    bool Run(const std::filesystem::path& outFolder);

    int Rendered() const { return rendered; }
    int Reused() const { return reused; }

private:
    struct Job {
        std::string svg;
        std::filesystem::path png;
        int width;
        int height;
    };
    std::filesystem::path work;
    int jobs;
    std::string program;
    std::vector<Job> queue;
    int rendered = 0;
    int reused = 0;
};

}  // namespace content::art
