#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/WorkerThread.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Decodes pictures (PNG, JPEG) on a worker thread, in the order asked, so a frame never waits for
// a decode; only making the texture from the pixels is left to the main thread. Results are
// handed to `postToMain` (the frame loop's queue).
class PictureDecodeQueue {
public:
    using PostToMain = std::function<void(std::function<void()>)>;
    // Nothing when the picture is missing or does not decode (logged).
    using Done = std::function<void(std::optional<Bitmap>)>;

    explicit PictureDecodeQueue(PostToMain postToMain);
    // No result is handed out after it, even one already posted. Destroy on the main thread.
    ~PictureDecodeQueue();
    PictureDecodeQueue(const PictureDecodeQueue&) = delete;
    PictureDecodeQueue& operator=(const PictureDecodeQueue&) = delete;

    void DecodeFile(std::filesystem::path file, Done done);
    void DecodeBytes(std::string bytes, Done done);

private:
    void Deliver(Done done, std::optional<Bitmap> picture);

    PostToMain postToMain;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    // Last: joined first, while the fields its jobs use are still there.
    WorkerThread worker{"picture decoder"};
};

}  // namespace engine
