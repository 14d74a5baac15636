#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens an address in the system browser, mail program or store app through xdg-open.
// Only http, https, mailto and market addresses are opened: the addresses come from
// remote settings, and any other scheme (file:, a custom handler) could make the desktop
// run or reveal something on the player's machine.
class UrlOpener {
public:
    // Starts argv[0] (looked up on PATH) with the arguments and does not wait for it;
    // true when the program started. Tests pass a recorder instead.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    UrlOpener();  // launches for real
    explicit UrlOpener(Launcher launcher);

    // False (and logged) for a refused address or a launch that failed.
    bool Open(std::string_view url) const;

    static bool IsAllowed(std::string_view url);

    // posix_spawnp with an argument array: the address never passes through a shell.
    static bool Spawn(const std::vector<std::string>& argv);

private:
    Launcher launcher;
};

}  // namespace engine
