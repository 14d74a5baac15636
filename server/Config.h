/*
 * Holds the server's settings with the values they have when nothing sets them; an unset optional
 * path is thus distinct from an empty one.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "server/HttpLimits.h"

namespace server {

// Everything the command line sets.
struct ServerConfig {
    // The loopback address, so by default only programs on the same machine can connect.
    std::string listenHost = "127.0.0.1";
    int listenPort = 8640;
    std::string databaseUrl;
    std::string rankUrl;  // empty: rankings in memory; "redis://HOST:PORT": in Redis
    std::filesystem::path imagesDir;
    std::optional<std::filesystem::path> tokenFile;
    std::optional<std::filesystem::path> countryKeyFile;
    std::optional<std::filesystem::path> countryTable;
    std::string countryDefault;  // for loopback callers; empty: none
    std::optional<std::filesystem::path> clockFile;
    std::optional<std::filesystem::path> portFile;
    std::int64_t clockOffset = 0;
    // This default, like those of maxAmount, reportsPerMinute and newPlayersPerMinute, equals its
    // counterpart in BatchHandler::Limits; change both together to keep them alike.
    std::size_t leaderboardLimit = 100;
    std::int64_t maxRaisePerMinute = 60;
    std::int64_t maxAmount = 1000000;
    std::size_t messagesPerMinute = 10;
    std::size_t maxMessageBytes = 8192;
    std::size_t reportsPerMinute = 1200;
    std::size_t newPlayersPerMinute = 120;
    HttpLimits http;
    std::size_t databaseConnections = 8;
    int pollMilliseconds = 250;
};

}  // namespace server
