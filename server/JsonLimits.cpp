#include "server/JsonLimits.h"

#include "server/BoundedParser.h"

namespace server {

bool JsonLimits::WithinDepth(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character cannot end the string
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

nlohmann::json JsonLimits::Parse(std::string_view text) {
    if (!WithinDepth(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

bool JsonLimits::IsObject(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || text[first] != '{') return false;
    // Read as strictly as the batch itself, and several times quicker than a validating pass of the tree parser.
    thread_local BoundedParser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    simdjson::dom::element root;
    return parser.Parse(text, root) == simdjson::SUCCESS;
}

}  // namespace server
