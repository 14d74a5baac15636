/*
 * Checks an address against a short list of schemes and, if it passes, hands it to a launcher as
 * one argument of xdg-open. The launcher is Spawn unless another is given. Spawn leaves a detached
 * thread to collect the exit status, so a true result says that the program started, not that the
 * page appeared.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "mailto", "market"};

std::string LowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        const bool valid = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!valid) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

}  // namespace

UrlOpener::UrlOpener() : UrlOpener(&UrlOpener::Spawn) {}

UrlOpener::UrlOpener(Launcher newLauncher) : launcher(std::move(newLauncher)) {}

bool UrlOpener::IsAllowed(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    const std::string scheme = LowerScheme(url);
    // Nothing after the colon is refused too: "http:" has 5 characters, 4 + 1.
    if (scheme.empty() || url.size() == scheme.size() + 1) return false;
    for (const auto allowed : kAllowedSchemes) {
        if (scheme == allowed) return true;
    }
    return false;
}

bool UrlOpener::Open(std::string_view url) const {
    if (!IsAllowed(url)) {
        Log::Warning("refusing to open the address \"" + std::string(url) +
                     "\": only http, https, mailto and market addresses are opened");
        return false;
    }
    if (!launcher || !launcher({"xdg-open", std::string(url)})) {
        Log::Warning("cannot open the address " + std::string(url));
        return false;
    }
    return true;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call.
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    pid_t child = 0;
    // The error comes back as the result, not through errno.
    const int error = ::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        Log::Warning("cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    // Reap the child when it ends so it never lingers as a zombie; the game does not wait.
    try {
        // The child id is captured by copy because the thread outlives this call. A wait cut short
        // by a signal is repeated.
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& failure) {
        // The program is already running, so the result stays true.
        Log::Warning(std::string("cannot watch the started program: ") + failure.what());
    }
    return true;
}

}  // namespace engine
