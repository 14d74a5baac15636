/*
 * Decodes pictures on a worker and passes each result to the main thread. DecodeFile and
 * DecodeBytes move their input into a worker job that ends in Deliver, which posts a closure; done
 * runs only inside that closure. The shared alive flag is checked before posting and again before
 * done.
 */
#include "engine/render/PictureDecodeQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

PictureDecodeQueue::PictureDecodeQueue(PostToMain post) : postToMain(std::move(post)) {}

PictureDecodeQueue::~PictureDecodeQueue() { alive->store(false); }

void PictureDecodeQueue::DecodeFile(std::filesystem::path file, Done done) {
    worker.Post([this, file = std::move(file), done = std::move(done)]() mutable {
        Deliver(std::move(done), Bitmap::Load(file));
    });
}

void PictureDecodeQueue::DecodeBytes(std::string bytes, Done done) {
    worker.Post([this, bytes = std::move(bytes), done = std::move(done)]() mutable {
        Deliver(std::move(done), Bitmap::LoadFromMemory(bytes.data(), bytes.size()));
    });
}

void PictureDecodeQueue::Deliver(Done done, std::optional<Bitmap> picture) {
    if (!done || !postToMain || !alive->load()) return;
    // The pixels are shared into the posted work: a std::function must be copyable.
    auto shared = std::make_shared<std::optional<Bitmap>>(std::move(picture));
    try {
        // The closure keeps its own reference to the flag and does not use this, so it can outlive
        // the queue.
        postToMain([alive = alive, done = std::move(done), shared] {
            if (alive->load()) done(std::move(*shared));
        });
    } catch (const std::exception& failure) {
        Log::Error(std::string("cannot hand a decoded picture to the main thread: ") + failure.what());
    }
}

}  // namespace engine
