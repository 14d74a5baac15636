#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "server/Storage.h"

namespace server::test {

// A database of its own for one test: a fresh SQLite file, or a fresh schema
// in the PostgreSQL of BREVANTA_PG_URL, removed again at the end.
class TestDatabase {
public:
    enum class Kind { Sqlite, Postgres };

    // Postgres without BREVANTA_PG_URL: Available() is false and the test skips.
    explicit TestDatabase(Kind kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool Available() const { return !url.empty(); }
    // What --db takes.
    const std::string& Url() const { return url; }
    std::unique_ptr<Storage> Open() const;

private:
    Kind kind;
    std::filesystem::path folder;
    std::string adminUrl;
    std::string schema;
    std::string url;
};

const char* KindName(TestDatabase::Kind kind);
// The throwaway Redis of BREVANTA_REDIS_URL (scripts/start-redis.sh prints it)
// with a key space no other test or run shares; empty when it is not set.
std::string RedisUrl();
// Names the cases of a suite run once per database: ".../sqlite", ".../postgres".
std::string DatabaseName(const ::testing::TestParamInfo<TestDatabase::Kind>& info);

}  // namespace server::test
