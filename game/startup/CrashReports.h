#pragma once

#include <filesystem>
#include <vector>

namespace game {

// Crash-report collection: a fatal signal writes a short report (the signal and a backtrace)
// into the data folder as crash-<unix time>.txt, then the program dies as it would have. The
// next start logs each report it finds once.
class CrashReports {
public:
    // Installs the handlers; later calls only move the folder.
    static void Install(const std::filesystem::path& dataFolder);
    // Logs the reports not logged before and marks them; returns them (their new names).
    static std::vector<std::filesystem::path> ReportPrevious(const std::filesystem::path& dataFolder);
};

}  // namespace game
