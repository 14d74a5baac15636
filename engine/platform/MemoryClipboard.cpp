/*
 * Holds one string in memory; SetText replaces it and always reports success.
 */
#include "engine/platform/MemoryClipboard.h"

namespace engine {

std::string MemoryClipboard::GetText() const { return text; }

bool MemoryClipboard::SetText(const std::string& newText) {
    text = newText;
    return true;
}

}  // namespace engine
