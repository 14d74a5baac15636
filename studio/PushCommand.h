#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace studio {

// `brevanta-studio push`: queues a gift of coins or hints on the studio server for one game's
// push token or for every registered game. Each game collects it once, in its bonus popup.
class PushCommand {
public:
    // The same bound the server and the game keep.
    static constexpr std::int64_t kMaxAmount = 1'000'000;

    struct Options {
        std::string server;
        std::string tokenFile;
        std::string type;  // "coins" or "hints"
        std::int64_t amount = 0;
        std::string to;  // a game's push token; empty with `all`
        bool all = false;
    };

    // The request body, or nothing with `problem` set when the options do not make a push.
    static std::optional<std::string> Body(const Options& options, std::string& problem);
    // Sends it; the exit status (0 queued, 1 failed, 2 bad options), with the outcome on `out`
    // and problems on `err`.
    static int Run(const Options& options, std::ostream& out, std::ostream& err);
};

}  // namespace studio
