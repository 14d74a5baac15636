#pragma once

#include <string>

#include "engine/platform/Clipboard.h"
#include "engine/platform/MemoryClipboard.h"

namespace engine {

// The desktop clipboard through SDL once a video subsystem runs (SDL only reaches the
// system clipboard through one); before that, and headless, text stays in memory.
class SdlClipboard : public IClipboard {
public:
    std::string GetText() const override;
    bool SetText(const std::string& text) override;

private:
    MemoryClipboard withoutVideo;
};

}  // namespace engine
