#pragma once

#include <string>

#include "engine/platform/Clipboard.h"

namespace engine {

// A clipboard that lives in this process: for tests, and for runs without a window.
class MemoryClipboard : public IClipboard {
public:
    std::string GetText() const override;
    bool SetText(const std::string& newText) override;

private:
    std::string text;
};

}  // namespace engine
