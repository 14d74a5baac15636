#include "server/Storage.h"

#include "server/Log.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

std::unique_ptr<Storage> Storage::Open(const std::string& url, std::size_t connections) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return PostgresStorage::Open(url, connections);
    }
    std::string path = url.starts_with("sqlite:") ? url.substr(7) : url;
    if (path.empty()) {
        Log::Error("database: empty SQLite path");
        return nullptr;
    }
    return SqliteStorage::Open(path);
}

}  // namespace server
