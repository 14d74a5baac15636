#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/RankIndex.h"

namespace server {

// The rows as a batch answer's "result" array carries them: user id, amount,
// country and metadata, best first.
std::string RowsJson(const std::vector<RankedRow>& rows);

// Appends `text` as a JSON string, exactly as the JSON library writes it (bytes
// that are not UTF-8 replaced), without building a value of it.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace server
