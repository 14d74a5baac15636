#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace server {

// simdjson's parser, refusing texts longer than its limit or nested deeper than
// JsonLimits::kMaxDepth while it reads them, with no separate pass over the text.
// It parses a copy with the room the parser reads past the end; what it hands out
// lasts until its next Parse. One per thread and use.
class BoundedParser {
public:
    explicit BoundedParser(std::size_t maxBytes);
    simdjson::error_code Parse(std::string_view text, simdjson::dom::element& root);

private:
    simdjson::dom::parser parser;
    simdjson::error_code allocated;
    std::string padded;
};

}  // namespace server
