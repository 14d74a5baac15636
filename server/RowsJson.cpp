#include "server/RowsJson.h"

#include <nlohmann/json.hpp>

namespace server {

std::string RowsJson(const std::vector<RankedRow>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const RankedRow& row : rows) {
        list.push_back({{protocol::kUserId, row.userId},
                        {protocol::kAmount, row.amount},
                        {protocol::kCountry, row.country},
                        {protocol::kMetadata, row.metadata}});
    }
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace server
