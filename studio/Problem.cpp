/*
 * Joins file, entry and message with colons, dropping an empty entry.
 */
#include "studio/Problem.h"

namespace studio {

std::string Problem::Text() const {
    std::string text = file;
    if (!entry.empty()) text += ": " + entry;
    return text + ": " + message;
}

}  // namespace studio
