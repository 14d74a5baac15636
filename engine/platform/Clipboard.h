#pragma once

#include <string>

namespace engine {

// The system clipboard, text only (UTF-8).
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() const = 0;
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace engine
