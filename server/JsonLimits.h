#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace server {

// Every JSON text from outside goes through here or BoundedParser: a document
// nested deeper than kMaxDepth is refused, so that nothing the server does with a
// parsed value afterwards (writing it out, comparing it) recurses deeper than that.
class JsonLimits {
public:
    static constexpr std::size_t kMaxDepth = 64;

    // True when no array or object is nested deeper than `maxDepth`; counts without recursion.
    static bool WithinDepth(std::string_view text, std::size_t maxDepth = kMaxDepth);
    // The parsed value, or a discarded one when the text is not JSON or too deep.
    static nlohmann::json Parse(std::string_view text);
    // True when the text is a JSON object within the depth, whose integers fit in
    // 64 bits (as a batch's must), without building a tree of it.
    static bool IsObject(std::string_view text);
};

}  // namespace server
