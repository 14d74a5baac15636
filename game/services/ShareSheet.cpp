/*
 * Captures the part of the last frame a node covers, and shares text and picture through the
 * clipboard and a PNG file. The two halves of Share succeed or fail independently, and the result
 * reports each. Capturing and sharing both need a running application, while PicturePath can fall
 * back to the environment without one.
 */
#include "game/services/ShareSheet.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Node.h"

namespace game {

std::filesystem::path ShareSheet::PicturePath() {
    const auto* app = engine::Application::Current();
    if (app && app->Options().platform.dataDir) return *app->Options().platform.dataDir / "Pictures" / "Image.png";
    std::filesystem::path pictures;
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) {
        pictures = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        pictures = std::filesystem::path(home) / "Pictures";
    } else {
        pictures = std::filesystem::temp_directory_path();
    }
    return pictures / "Brevanta" / "Image.png";
}

std::optional<engine::Bitmap> ShareSheet::CaptureShown(const engine::Node& node) {
    engine::Application* app = engine::Application::Current();
    if (!app) return std::nullopt;
    const auto frame = app->GetRenderer().CaptureFrame();
    if (!frame) return std::nullopt;
    const engine::Rect box = node.WorldBounds();
    const int x0 = std::clamp(static_cast<int>(box.x), 0, frame->Width());
    const int y0 = std::clamp(static_cast<int>(box.y), 0, frame->Height());
    // The size is limited to what remains right of and below the corner. In a frame 800 wide, a
    // box at x 750 with width 100 gives w 50; a box at x 900 gives x0 800 and w 0, so nothing is
    // returned.
    const int w = std::clamp(static_cast<int>(box.width), 0, frame->Width() - x0);
    const int h = std::clamp(static_cast<int>(box.height), 0, frame->Height() - y0);
    if (w <= 0 || h <= 0) return std::nullopt;
    engine::Bitmap picture(w, h);
    // Copied row by row, four channel values per pixel, because a frame row can be wider than a
    // picture row.
    for (int y = 0; y < h; ++y)
        std::copy_n(frame->At(x0, y0 + y), static_cast<std::size_t>(w) * 4,
                    picture.Data() + static_cast<std::size_t>(y) * w * 4);
    return picture;
}

ShareSheet::Result ShareSheet::Share(std::string_view text, const engine::Bitmap* picture) {
    Result result;
    engine::Application* app = engine::Application::Current();
    if (!app) {
        engine::Log::Warning("share: no application running, nothing shared");
        return result;
    }
    // Without a clipboard textCopied stays false, and the picture is still attempted.
    if (app->GetPlatform().clipboard) result.textCopied = app->GetPlatform().clipboard->SetText(std::string(text));
    if (!result.textCopied) engine::Log::Warning("share: the text could not be put on the clipboard");
    if (picture) {
        const auto path = PicturePath();
        std::error_code error;
        // The error_code overload does not throw on a file system error; if the folder cannot be
        // made, the failed save below reports it.
        std::filesystem::create_directories(path.parent_path(), error);
        result.pictureSaved = picture->SavePng(path);
        if (!result.pictureSaved) engine::Log::Warning("share: could not write the picture to " + path.string());
    }
    return result;
}

}  // namespace game
