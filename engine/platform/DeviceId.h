#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The device's identifier: 32 lower-case hex digits (128 random bits), made on first use
// and kept in `folder`/device_id, so it survives restarts and each data folder has its own.
// Never fails: when the file cannot be written the new id is still returned (and logged),
// and lasts for this run only.
std::string LoadOrCreateDeviceId(const std::filesystem::path& folder);

// True for 32 lower-case hex digits.
bool IsValidDeviceId(std::string_view id);

}  // namespace engine
