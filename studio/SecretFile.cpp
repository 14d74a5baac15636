/*
 * Takes a secret from the first line of a file, trims it and accepts it only if its characters are
 * all in a fixed set.
 */
#include "studio/SecretFile.h"

#include "studio/FileStore.h"

namespace studio {

std::optional<std::string> SecretFile::Read(const std::filesystem::path& path, std::string& error) {
    const auto text = FileStore::ReadAll(path);
    if (!text) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    // Without a newline, find gives npos and substr takes the whole text.
    std::string line = text->substr(0, text->find('\n'));
    // Counting \r as a blank makes files with CRLF line ends give the same secret.
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    line = first == std::string::npos ? "" : line.substr(first, last - first + 1);
    if (line.empty()) {
        error = path.string() + " is empty";
        return std::nullopt;
    }
    // Blanks inside the line are refused too, as in "ab cd".
    for (unsigned char c : line) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.' || c == '~';
        if (!ok) {
            error = path.string() + " holds characters other than letters, digits and -_.~";
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace studio
