/*
 * Turns ranked rows and single texts into JSON, the rows through a library value and a text
 * straight onto the caller's buffer. Both routes replace malformed UTF-8 instead of throwing.
 */
#include "server/RowsJson.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace server {

std::string RowsJson(const std::vector<RankedRow>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const RankedRow& row : rows) {
        list.push_back({{protocol::kUserId, row.userId},
                        {protocol::kAmount, row.amount},
                        {protocol::kCountry, row.country},
                        {protocol::kMetadata, row.metadata}});
    }
    // The -1 keeps the array on one line, and no rows give "[]". The library's default handler
    // would throw on malformed bytes.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendJsonString(std::string& out, std::string_view text) {
    // The answers' texts were read by the batch parser or are the server's own, so
    // they are UTF-8; anything else goes to the library, which replaces what is not.
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        // dump writes the surrounding quotes itself, hence the return before those below.
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace server
