#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace game {

// The one way text from outside (a save file, a server answer, a packaged resource) becomes JSON.
// Our documents nest a few levels at most; a deeper one is hostile or broken and is refused
// before any reader recurses into it.
class OutsideJson {
public:
    static constexpr int kMaxDepth = 32;

    // Nothing (logged, naming `what`) for text that is not JSON or nests deeper than kMaxDepth.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what);
    // The fast reader, refusing anything nested deeper than kMaxDepth (`tooDeep` is set then);
    // nothing for text it cannot read. `text` must be followed by the reader's padding.
    static std::optional<nlohmann::json> ReadFast(std::string_view text, bool& tooDeep);
    // True when arrays and objects nest deeper than `depth` (brackets inside strings do not count).
    static bool NestsDeeperThan(std::string_view text, int depth);
};

}  // namespace game
