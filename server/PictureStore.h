#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The picture host: files of one folder, by file name. A name is one path
// component of safe characters, so no request reaches outside the folder.
class PictureStore {
public:
    static constexpr std::size_t kMaxNameBytes = 200;

    explicit PictureStore(std::filesystem::path folder);

    static bool IsValidName(std::string_view name);
    static std::string ContentType(std::string_view name);

    // nullopt when absent, not a regular file, a symbolic link, or unreadable (logged).
    std::optional<std::string> Read(std::string_view name) const;
    // Written beside its final place, flushed, then renamed over it: a reader
    // never sees half a picture, and a crash leaves the old one.
    bool Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path folder;
};

}  // namespace server
