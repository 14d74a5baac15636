#include "engine/platform/DeviceId.h"

#include <unistd.h>

#include <cerrno>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

constexpr const char* kFileName = "device_id";
constexpr std::size_t kHexDigits = 32;

std::string NewId() {
    std::random_device entropy;  // the kernel's random source on Linux
    std::string id;
    id.reserve(kHexDigits);
    constexpr const char* digits = "0123456789abcdef";
    while (id.size() < kHexDigits) {
        std::uint32_t bits = entropy();
        for (int i = 0; i < 8 && id.size() < kHexDigits; ++i, bits >>= 4) id += digits[bits & 0xF];
    }
    return id;
}

std::optional<std::string> ReadId(const std::filesystem::path& file) {
    auto text = files::ReadAll(file);
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    if (!IsValidDeviceId(*text)) {
        Log::Warning("device id file " + file.string() + " is damaged; making a new id");
        return std::nullopt;
    }
    return text;
}

}  // namespace

bool IsValidDeviceId(std::string_view id) {
    if (id.size() != kHexDigits) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    if (auto id = ReadId(file)) return *id;

    const std::string id = NewId();
    // Named after the new id, so racing threads or processes never share a temporary file.
    auto temporary = file;
    temporary += "." + id + ".new";
    if (!files::WriteDurably(temporary, id + "\n")) {
        Log::Warning("cannot store the device id in " + folder.string() + "; it lasts for this run only");
        return id;
    }
    // link() refuses to replace an existing name, so when two processes start together
    // on one folder, the first id stored wins and both use it.
    if (::link(temporary.c_str(), file.c_str()) == 0) {
        files::Remove(temporary);
        files::SyncFolder(folder);
        return id;
    }
    if (errno == EEXIST) {
        if (auto stored = ReadId(file)) {
            files::Remove(temporary);
            return *stored;
        }
        // The stored file is damaged (ReadId logged it): ours replaces it.
    }
    // Also where hard links are not available: a rename still leaves a whole file.
    if (!files::ReplaceDurably(temporary, file)) files::Remove(temporary);
    return id;
}

}  // namespace engine
