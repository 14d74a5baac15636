/*
 * Creates and removes the separate databases that server tests run on, and makes up separate Redis
 * key spaces. The constructor fills in url once the database is ready, and Available() goes by
 * that; Open passes url on and can be called repeatedly for several instances on one database. The
 * destructor removes what the constructor made, so stores opened here have to be closed before it
 * runs.
 */
#include "tests/server/TestDatabase.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <random>
#include <unistd.h>

namespace server::test {
namespace {

bool Execute(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.c_str());
        // Holds for commands that return no rows; a SELECT would count as failed.
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    // Needed after a failed connection too, since PQconnectdb returns an object to free either
    // way.
    PQfinish(connection);
    return ok;
}

std::string RandomSuffix() {
    std::random_device device;
    return std::to_string(::getpid()) + "_" + std::to_string(device() % 1000000000u);
}

}  // namespace

std::string RedisUrl() {
    const char* url = std::getenv("BREVANTA_REDIS_URL");
    if (url == nullptr || *url == '\0') return "";
    static std::atomic<int> made{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter keeps two calls in one process apart even if the clock gives the same reading.
    return std::string(url) + "/t" + std::to_string(getpid()) + "_" + std::to_string(now) + "_" + std::to_string(++made);
}

const char* KindName(TestDatabase::Kind kind) { return kind == TestDatabase::Kind::Sqlite ? "sqlite" : "postgres"; }

std::string DatabaseName(const ::testing::TestParamInfo<TestDatabase::Kind>& info) { return KindName(info.param); }

TestDatabase::TestDatabase(Kind kind_) : kind(kind_) {
    if (kind == Kind::Sqlite) {
        folder = std::filesystem::temp_directory_path() / ("brevanta-server-test-" + RandomSuffix());
        std::filesystem::create_directories(folder);
        url = "sqlite:" + (folder / "server.db").string();
        return;
    }
    const char* pg = std::getenv("BREVANTA_PG_URL");
    if (pg == nullptr || *pg == '\0') return;
    adminUrl = pg;
    schema = "test_" + RandomSuffix();
    if (!Execute(adminUrl, "CREATE SCHEMA " + schema)) return;
    // The search path makes unqualified table names land in this schema. %3D is an equals sign,
    // encoded because it sits inside a parameter's value.
    url = adminUrl + (adminUrl.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

TestDatabase::~TestDatabase() {
    if (!folder.empty()) {
        std::error_code error;
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::filesystem::remove_all(folder, error);
    }
    if (!schema.empty()) Execute(adminUrl, "SET client_min_messages TO warning; DROP SCHEMA " + schema + " CASCADE");
}

std::unique_ptr<Storage> TestDatabase::Open() const { return Storage::Open(url, 4); }

}  // namespace server::test
