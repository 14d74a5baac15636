#include "game/services/FileAnalyticsSink.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace game {

namespace {

std::int64_t SystemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string EventLine(std::int64_t time, std::string_view name,
                      std::span<const AnalyticsParameter> parameters) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["name"] = std::string(name);
    line["parameters"] = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters)
        line["parameters"].push_back({{"name", parameter.name}, {"value", parameter.value}});
    // Answers and error texts come from outside; a broken UTF-8 byte must not
    // throw out of the logger, so it is replaced instead.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path dataFolder)
    : FileAnalyticsSink(std::move(dataFolder), Options{}) {}

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path dataFolder, Options opts)
    : folder(std::move(dataFolder)), options(std::move(opts)) {
    if (!options.clock) options.clock = SystemUnixSeconds;
    if (options.keptFiles < 0) options.keptFiles = 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(CurrentFile(), error);
    currentBytes = error ? 0 : size;
}

std::filesystem::path FileAnalyticsSink::CurrentFile() const { return folder / "analytics.jsonl"; }

std::filesystem::path FileAnalyticsSink::RotatedFile(int index) const {
    return folder / ("analytics." + std::to_string(index) + ".jsonl");
}

void FileAnalyticsSink::LogEvent(std::string_view name,
                                 std::span<const AnalyticsParameter> parameters) {
    const std::string line = EventLine(options.clock(), name, parameters);
    if (currentBytes > 0 && currentBytes + line.size() > options.maxFileBytes) Rotate();

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(CurrentFile(), std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (!out) {
        ReportFailure("cannot append to " + CurrentFile().string());
        return;
    }
    currentBytes += line.size();
    failing = false;
}

void FileAnalyticsSink::Rotate() {
    std::error_code error;
    if (options.keptFiles == 0) {
        std::filesystem::remove(CurrentFile(), error);
    } else {
        std::filesystem::remove(RotatedFile(options.keptFiles), error);
        for (int index = options.keptFiles - 1; index >= 1; --index) {
            if (std::filesystem::exists(RotatedFile(index), error))
                std::filesystem::rename(RotatedFile(index), RotatedFile(index + 1), error);
        }
        std::filesystem::rename(CurrentFile(), RotatedFile(1), error);
    }
    if (error) ReportFailure("cannot rotate " + CurrentFile().string() + ": " + error.message());
    // Even when the rename failed, start counting afresh: the next append either
    // lands in a new file or keeps failing and is reported, never loops here.
    currentBytes = 0;
}

void FileAnalyticsSink::ReportFailure(const std::string& what) {
    // One warning per outage: a full disk would otherwise add a line per event.
    if (failing) return;
    failing = true;
    engine::Log::Warning("analytics: " + what);
}

}  // namespace game
