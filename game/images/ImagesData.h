#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/startup/IPackagedPictures.h"
#include "game/state/LevelProgress.h"

namespace game {

// One picture loaded in this run.
struct ImagesObject {
    engine::Sprite sprite;
    std::string name;
    // Kept when DeleteSprites releases memory: packaged pictures, level pictures and their twins.
    bool isResources = false;
};

// A holder DownLoadSprite fills when its picture is ready (an invalid sprite until then).
struct SpriteContainer {
    engine::Sprite sprite;
};

// The picture cache: puts content pictures on image widgets, from memory, else the packaged
// "Images/" set, else the disk cache (the save folder), else the picture host
// (`CloudSettings.imageBaseUrl` + name). Screen requests are served one at a time in order; a
// newer request for the same widget cancels the older one. Downloads are written to the cache
// apart from the main thread, through a temporary file and a rename. A second queue prefetches
// a level's pictures. Sprite sheets (10 columns, `rows` rows) show one frame or loop at 12.5
// frames a second. Names that are not one plain file name are refused; bytes that do not decode
// are never cached, and a cached file that no longer decodes is deleted and fetched again.
class ImagesData {
public:
    static constexpr int collomsHighlight = 10;
    static constexpr double kFrameSeconds = 0.08;
    static constexpr double kDownloadTimeoutSeconds = 20;
    static constexpr int kFramesCutPerFrame = 3;

    // The packaged pictures: set once by the start-up (not owned); null: none.
    static void UsePackagedPictures(IPackagedPictures* pictures);

    // The disk cache folder: the save folder.
    static std::filesystem::path SaveFolderPath();
    // Creates the queues; the start-up calls it once.
    static void InitImagesData();

    // Asks for a picture on `image`; `loader` (may be null) is the widget's spinner, hidden when
    // the picture is set. Plain pictures pass false, false, 0, 0, 0; one frame of a sheet passes
    // isHighlight with the question's rows, extraFrames and frameShow; an animated sheet passes
    // both flags.
    static void GetImage(const std::string& imageName, engine::Image* image, engine::Node* loader,
                         bool isFullLogo = false, bool isHighlight = false, bool isHighlightVideo = false,
                         int rows = 0, int extraFrames = 0, int frameShow = 0);
    // Fetches a picture into a holder, outside the queue (disk, else the host).
    static void DownLoadSprite(const std::string& imageName, std::shared_ptr<SpriteContainer> spriteContainer);
    // Prefetches the pictures of every question of the level into the disk cache.
    static void DownLoadImagesBackground(const LevelProgress& levelProgress);
    // Releases the unprotected pictures from memory, one a frame; start it on a screen's node.
    static engine::Routine DeleteSprites();
    // Drops every screen request waiting in the queue.
    static void ClearImagesList();
    // Frame `frameShow` of an animated sheet already cut, or an empty sprite.
    static engine::Sprite GetCurrentSpriteFrame(const std::string& imageName, int frameShow);

    // The cell of frame `frame` of a sheet of `rows` rows, in the picture's pixels (top-left
    // origin); an empty rectangle for a frame outside the sheet.
    static engine::Rect FrameRect(engine::Vec2 pictureSize, int rows, int extraFrames, int frame);
    static int FrameCount(int rows, int extraFrames);
    // True for one plain file name: no folder part, no "." or "..", no control characters.
    static bool IsSafeName(std::string_view name);

    // What is loaded, for tests and the share action.
    static const std::vector<ImagesObject>& Sprites();
    static std::size_t QueuedRequests();
    // Forgets everything (tests, a new run in the same process); textures are not destroyed.
    static void Reset();
};

}  // namespace game
