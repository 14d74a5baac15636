#pragma once

// A studio leaderboard server in a test, behind the fake HTTP client: it keeps the current period ids, answers a
// report or id check as the real one does, and serves the rows a test gives each list.
#include <functional>
#include <map>
#include <optional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/FakeHttp.h"

namespace game::test {

// A studio server in a test: the current period ids, the rows of each list, and how each request is answered.
struct ScriptedLeaderboard {
    std::map<std::string, std::string> currentIds{{"16", "A1"}, {"17", "W1"}, {"18", "M1"}};
    // Rows by request type and period type: "getLeaderboardQuiz17".
    std::map<std::string, nlohmann::json> rows;
    std::map<std::string, int> userResults;
    // When set, answers every batch in place of the rules above.
    std::function<std::optional<engine::HttpResult>(const nlohmann::json& batch)> answerBatch;

    std::optional<engine::HttpResult> Answer(const engine::FakeHttp::Request& request) {
        const nlohmann::json batch = nlohmann::json::parse(request.body);
        if (answerBatch) return answerBatch(batch);
        nlohmann::json answer = nlohmann::json::array();
        for (const nlohmann::json& asked : batch["requests"]) {
            const std::string type = asked["type"];
            const std::string kind = asked["requestType"];
            nlohmann::json data;
            if (kind == "updateLeaderboardQuiz" || kind == "getLeaderboardIdService") {
                if (asked["leaderboardId"] == currentIds[type]) {
                    data = {{"message", "stored"}};
                } else {
                    data = {{"message", "wrong leaderboard id"}, {"leaderboardId", currentIds[type]}};
                }
            } else {
                const std::string list = kind + type;
                data = {{"result", rows.count(list) ? rows[list] : nlohmann::json::array()},
                        {"userResult", userResults.count(list) ? userResults[list] : -1}};
            }
            answer.push_back({{"id", asked["id"]}, {"data", data}});
        }
        return engine::HttpResult::Success(200, answer.dump());
    }
};

inline nlohmann::json Row(const std::string& userId, int stars, const std::string& name, const std::string& country = "PT") {
    return {{"userId", userId},
            {"amount", stars},
            {"country", country},
            {"metadata", nlohmann::json{{"user_name", name}, {"is_vip", "False"}}.dump()}};
}

// `count` rows of players "P0", "P1"... best first, from many countries; the player "me" at `playerAt`.
inline nlohmann::json Rows(int count, int playerAt = -1) {
    static const char* const countries[] = {"PT", "ES", "BR", "AR", "FR", "DE", "IT", "GB", "NL", "JP", "NG", "IL", "EG", "US"};
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const std::string country = countries[static_cast<std::size_t>(i) % std::size(countries)];
        rows.push_back(i == playerAt ? Row("me", 100000 - i, "ME")
                                     : Row("p" + std::to_string(i), 100000 - i, "P" + std::to_string(i), country));
    }
    return rows;
}

}  // namespace game::test
