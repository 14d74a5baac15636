/*
 * Turns JSON bodies from the server into lines of text for the terminal. The three report methods
 * parse without exceptions, check the outer shape and then build one string; values taken from the
 * body as text go through TerminalText::Clean, either directly or by way of Text. LeaderboardType
 * works the other way round, turning what a user typed into the type number.
 */
#include "studio/ServerReports.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "studio/TerminalText.h"

namespace studio {
namespace {

// A missing key or a non-object gives an empty string, so callers need not check first. Values
// other than strings appear as their JSON, so the number 5 prints as 5.
std::string Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return "";
    const auto& value = object[key];
    return TerminalText::Clean(value.is_string() ? value.get<std::string>() : value.dump());
}

std::string UtcTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // A time whose year does not fit in std::tm is shown as the plain number of seconds.
    if (gmtime_r(&t, &parts) == nullptr) return std::to_string(seconds);
    // A four-digit year takes 23 characters plus the terminator; a ten-digit one still fits.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return buffer;
}

}  // namespace

std::optional<std::string> ServerReports::Messages(std::string_view body) {
    const auto list = nlohmann::json::parse(body, nullptr, false);
    if (list.is_discarded() || !list.is_array()) return std::nullopt;
    struct Row {
        std::int64_t received;
        std::string id;
        nlohmann::json document;
    };
    std::vector<Row> rows;
    for (const auto& item : list) {
        // One item that is not an object rejects the whole answer, not just that item.
        if (!item.is_object()) return std::nullopt;
        // Without an integer "received" the message gets time 0: it sorts ahead of those with
        // later times and shows the start of the Unix epoch.
        const auto received = item.contains("received") && item["received"].is_number_integer()
                                  ? item["received"].get<std::int64_t>()
                                  : 0;
        rows.push_back({received, Text(item, "id"), item.contains("document") ? item["document"] : nlohmann::json()});
    }
    // The stable sort keeps the server's order among messages with equal times.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.received < b.received; });
    std::string out = std::to_string(rows.size()) + (rows.size() == 1 ? " message\n" : " messages\n");
    for (const auto& row : rows) {
        out += "\n" + UtcTime(row.received) + "  id " + row.id + "  language " + Text(row.document, "Language") +
               "  database " + Text(row.document, "Database") + "\n  " + Text(row.document, "Text") + "\n";
    }
    return out;
}

std::optional<std::string> ServerReports::Leaderboard(std::string_view body) {
    const auto board = nlohmann::json::parse(body, nullptr, false);
    if (board.is_discarded() || !board.is_object() || !board.contains("rows") || !board["rows"].is_array()) {
        return std::nullopt;
    }
    const auto count = board["rows"].size();
    std::string out =
        "period " + Text(board, "leaderboardId") + ", " + std::to_string(count) + (count == 1 ? " row\n" : " rows\n");
    for (const auto& row : board["rows"]) {
        if (!row.is_object()) return std::nullopt;
        // The game shows the name the player sent in the row's metadata.
        std::string name = "(no name)";
        if (row.contains("metadata") && row["metadata"].is_string()) {
            // The metadata is JSON held inside a JSON string, so it needs a second parse. If that
            // fails or has no user_name, the row stays "(no name)".
            const auto meta = nlohmann::json::parse(row["metadata"].get<std::string>(), nullptr, false);
            if (!meta.is_discarded() && meta.is_object() && meta.contains("user_name")) name = Text(meta, "user_name");
        }
        // Ranks are shifted from counting at 0 to counting at 1, so rank 0 prints as 1; a printed
        // 0 can mean that the row had no integer rank.
        const auto rank =
            row.contains("rank") && row["rank"].is_number_integer() ? row["rank"].get<std::int64_t>() + 1 : 0;
        out += std::to_string(rank) + ". " + name + "  stars " + Text(row, "amount") + "  country " +
               Text(row, "country") + "  player " + Text(row, "userId") + "\n";
    }
    return out;
}

std::optional<std::string> ServerReports::Periods(std::string_view body) {
    const auto periods = nlohmann::json::parse(body, nullptr, false);
    if (periods.is_discarded() || !periods.is_object()) return std::nullopt;
    static const std::pair<const char*, const char*> kNames[] = {{"16", "all time"}, {"17", "week"}, {"18", "month"}};
    std::string out;
    for (const auto& [type, id] : periods.items()) {
        std::string label = TerminalText::Clean(type);
        // Adds a name to the known types, so "17" prints as "17 (week)"; others keep the bare key.
        for (const auto& [number, name] : kNames) {
            if (type == number) label += " (" + std::string(name) + ")";
        }
        out += label + ": " + TerminalText::Clean(id.is_string() ? id.get<std::string>() : id.dump()) + "\n";
    }
    return out;
}

std::optional<std::string> ServerReports::LeaderboardType(std::string_view given) {
    // The numbers map to themselves, so both spellings share one lookup. The match is exact:
    // "Week" finds nothing.
    static const std::pair<const char*, const char*> kTypes[] = {{"allTime", "16"}, {"week", "17"}, {"month", "18"},
                                                                 {"16", "16"},      {"17", "17"},   {"18", "18"}};
    for (const auto& [name, number] : kTypes) {
        if (given == name) return std::string(number);
    }
    return std::nullopt;
}

}  // namespace studio
