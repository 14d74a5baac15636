#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "game/services/IAnalyticsSink.h"

namespace game {

// The game's own analytics service: each event becomes one JSON line
//   {"time":<unix seconds>,"name":"...","parameters":[{"name":"...","value":"..."},...]}
// appended to "analytics.jsonl" in the data folder. When a line would take the file
// past the size limit, the file is rotated to "analytics.1.jsonl" (older copies shift
// up to "analytics.<keptFiles>.jsonl" and the oldest is dropped), so the folder
// never holds more than about (keptFiles + 1) times the limit.
class FileAnalyticsSink : public IAnalyticsSink {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds

    struct Options {
        std::uintmax_t maxFileBytes = 1024 * 1024;
        int keptFiles = 3;
        Clock clock;  // empty: the system clock
    };

    explicit FileAnalyticsSink(std::filesystem::path dataFolder);
    FileAnalyticsSink(std::filesystem::path dataFolder, Options options);

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

    std::filesystem::path CurrentFile() const;
    std::filesystem::path RotatedFile(int index) const;

private:
    void Rotate();
    void ReportFailure(const std::string& what);

    std::filesystem::path folder;
    Options options;
    std::uintmax_t currentBytes = 0;
    bool failing = false;
};

}  // namespace game
