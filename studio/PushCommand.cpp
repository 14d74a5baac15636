/*
 * Checks the options of a push, builds its JSON body, sends it and turns the answer into one line
 * of output and an exit status. Run calls Body first, then checks the server address, and only
 * then reads the token file, so bad options are reported before any file or network access.
 */
#include "studio/PushCommand.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "studio/SecretFile.h"
#include "studio/StudioApi.h"
#include "studio/TerminalText.h"

namespace studio {

std::optional<std::string> PushCommand::Body(const Options& options, std::string& problem) {
    if (options.type != "coins" && options.type != "hints") {
        problem = "--type must be coins or hints";
        return std::nullopt;
    }
    if (options.amount < 1 || options.amount > kMaxAmount) {
        problem = "--amount must be a whole number from 1 to " + std::to_string(kMaxAmount);
        return std::nullopt;
    }
    // True in both bad cases: all set together with a token, or neither of them given.
    if (options.all == !options.to.empty()) {
        problem = "give exactly one of --to TOKEN and --all";
        return std::nullopt;
    }
    const bool tokenShape = options.to.size() == 32 && std::all_of(options.to.begin(), options.to.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            });
    // With all set, the token is known to be empty here, so its shape is not tested.
    if (!options.all && !tokenShape) {
        problem = "--to must be a game's push token: 32 lower-case hexadecimal digits";
        return std::nullopt;
    }
    nlohmann::json body{{"type", options.type}, {"amount", options.amount}};
    if (options.all) {
        body["all"] = true;
    } else {
        body["to"] = options.to;
    }
    return body.dump();
}

int PushCommand::Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::string problem;
    const auto body = Body(options, problem);
    if (!body) {
        err << "brevanta-studio: " << problem << "\n";
        return 2;
    }
    if (!StudioApi::IsServerUrl(options.server)) {
        err << "brevanta-studio: --server must be an http:// or https:// address\n";
        return 2;
    }
    std::string error;
    const auto token = SecretFile::Read(options.tokenFile, error);
    if (!token) {
        err << "brevanta-studio: " << error << "\n";
        return 1;
    }
    StudioApi api(options.server, *token);
    const auto result = api.Put("push/messages", *body, "application/json");
    if (!result.ok) {
        err << "brevanta-studio: " << result.error;
        // The server says why it refused ("no game registered that token").
        const auto refusal = nlohmann::json::parse(result.body, nullptr, false);
        // The reason is text from outside the program, so it is cleaned before it reaches the
        // terminal. A body without a string "error" adds nothing to the message.
        if (refusal.is_object() && refusal.contains("error") && refusal["error"].is_string())
            err << ": " << TerminalText::Clean(refusal["error"].get<std::string>());
        err << "\n";
        return 1;
    }
    // A 2xx status is not enough: without an integer "queued" count the command exits with 1.
    const auto answer = nlohmann::json::parse(result.body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object() || !answer.contains("queued") ||
        !answer["queued"].is_number_integer()) {
        err << "brevanta-studio: the server's answer to push/messages is not in the expected form\n";
        return 1;
    }
    const auto queued = answer["queued"].get<std::int64_t>();
    // A count of 0 is still a success and prints "queued 0 push messages".
    out << "queued " << queued << " push message" << (queued == 1 ? "" : "s") << ": " << options.amount << " "
        << options.type << "\n";
    return 0;
}

}  // namespace studio
