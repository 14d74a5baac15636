#include "server/BoundedParser.h"

#include "server/JsonLimits.h"

namespace server {

// Growing to a longer text keeps the depth given here.
BoundedParser::BoundedParser(std::size_t maxBytes)
    : parser(maxBytes), allocated(parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, JsonLimits::kMaxDepth)) {}

simdjson::error_code BoundedParser::Parse(std::string_view text, simdjson::dom::element& root) {
    if (allocated != simdjson::SUCCESS) return allocated;
    padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    padded.assign(text);
    return parser.parse(padded.data(), padded.size(), false).get(root);
}

}  // namespace server
