#pragma once

#include <string>
#include <vector>

#include "server/RankIndex.h"

namespace server {

// The rows as a batch answer's "result" array carries them: user id, amount,
// country and metadata, best first.
std::string RowsJson(const std::vector<RankedRow>& rows);

}  // namespace server
