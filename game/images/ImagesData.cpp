/*
 * Loads pictures by name and puts them on UI images, trying the loaded sprites, the packaged
 * pictures, the disk cache and then the host. GetImage queues a request, ServeHead works on the
 * front one alone, and each way out leads through FinishHead, which pops it and starts the next. A
 * second queue prefetches a level's pictures, mostly to disk, and DownLoadSprite fills a container
 * without queueing. All of them share one Cache without a lock, so their callbacks must arrive on
 * one thread. Since those callbacks run frames later, targets are checked again before they are
 * touched.
 */
#include "game/images/ImagesData.h"

#include <algorithm>
#include <deque>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/RunServices.h"
#include "game/startup/VersionUtilities.h"

namespace game {

namespace {

// Set on the target's node: a request whose widget is gone must not touch it.
class PictureTarget : public engine::Component {
public:
    // Shared with the requests, so the flag can still be read after the component is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Also when the picture's node was never shown: such a component gets no OnDestroy.
    ~PictureTarget() override { *alive = false; }
};

// One wish to show a picture. The image pointer is not owned and may dangle, so `alive` has to be
// tested before it is used.
struct Request {
    std::string imageNameToDownLoad;
    engine::Image* imageToDownLoad = nullptr;
    engine::Node* loaderToDownLoad = nullptr;
    bool isHighlight = false;
    bool isHighlightVideo = false;
    int rows = 0;
    int extraFrames = 0;
    // Which cell of a highlight sheet to show as a still; the animated form ignores it.
    int frameShow = 0;
    // Set when a later request takes the same image. The entry keeps its place and is dropped when
    // its turn comes.
    bool cancel = false;
    std::shared_ptr<bool> alive;
};

// Everything the functions here share. The front request stays in its queue while it is served, so
// the flags, not the queue lengths, tell whether work is running.
struct Cache {
    IPackagedPictures* packaged = nullptr;
    bool initialised = false;
    std::vector<ImagesObject> sprites;
    std::deque<std::shared_ptr<Request>> imagesToDownloads;
    bool downloadInProcces = false;
    std::deque<std::string> imagesToDownloadsBackground;
    bool downloadBackgroundInProcces = false;
    // Sheets already cut, by picture name. An entry is stored once all its frames exist, so
    // finding one means it can be played.
    std::map<std::string, std::vector<engine::Sprite>, std::less<>> highlights;
    // Raised by ClearImagesList: a request served before it finishes no head after it.
    std::uint64_t generation = 0;
};

Cache& State() {
    static Cache cache;
    return cache;
}

// The owner of the cache's frame waits: they must outlive any screen.
const int kRoutineOwner = 0;

void ServeHead();
void ServeBackgroundHead();

// The pointer leads into a vector that Record and DeleteSprites change, so it must not be kept
// across a frame.
const ImagesObject* FindSprite(std::string_view name) {
    for (const auto& object : State().sprites)
        if (object.name == name) return &object;
    return nullptr;
}

bool TargetAlive(const Request& request) { return request.imageToDownLoad && request.alive && *request.alive; }

bool TargetShown(const Request& request) {
    if (!TargetAlive(request)) return false;
    const engine::Node& node = request.imageToDownLoad->GetNode();
    // Asks the parent, because the picture's own node may still be inactive until Show reveals it.
    return node.Parent() ? node.Parent()->ActiveInHierarchy() : node.ActiveInHierarchy();
}

std::string WithoutPng(std::string name) {
    for (std::size_t at = name.find(".png"); at != std::string::npos; at = name.find(".png"))
        name.erase(at, 4);
    return name;
}

// Maps both ways: "full_cat.png" gives "cat.png", and "cat.png" gives "full_cat.png".
std::string Twin(std::string_view name) {
    constexpr std::string_view prefix = "full_";
    return name.starts_with(prefix) ? std::string(name.substr(prefix.size())) : std::string(prefix) + std::string(name);
}

// True for a level's own picture in either form. Callers store the answer as `isResources`, which
// makes DeleteSprites pass the picture over.
bool IsProtected(std::string_view name) {
    const LevelsDataBase* data = Utilities::GetCurrentDataBase();
    if (!data) return false;
    const std::string twin = Twin(name);
    return std::any_of(data->levelProgresses.begin(), data->levelProgresses.end(),
                       [&](const LevelProgress& level) { return level.imageName == name || level.imageName == twin; });
}

void Record(const std::string& name, engine::Sprite sprite, bool isResources) {
    // The first entry of a name stays, so a picture that arrives by two routes is listed once.
    if (FindSprite(name)) return;
    State().sprites.push_back({sprite, name, isResources});
}

using Pixels = std::optional<engine::Bitmap>;

// Decodes `bytes` on the picture decoder's worker when there is one, so a frame never waits for
// it; else at once. `done` runs on the main thread.
void DecodeThen(std::string bytes, std::function<void(Pixels)> done) {
    if (engine::PictureDecodeQueue* decodes = RunServices::Current().pictureDecodes) {
        decodes->DecodeBytes(std::move(bytes), std::move(done));
        return;
    }
    done(bytes.empty() ? std::nullopt : engine::Bitmap::LoadFromMemory(bytes.data(), bytes.size()));
}

// Downloaded bytes decoded as DecodeThen does; `done` gets them back as well, to cache them once
// they are known to decode.
void DecodeDownloaded(std::string bytes, std::function<void(Pixels, std::string)> done) {
    // DecodeThen consumes its bytes, so a copy waits here for the cache. It is moved out at the
    // end, which means the callback may run once only.
    auto kept = std::make_shared<std::string>(bytes);
    DecodeThen(std::move(bytes), [kept, done = std::move(done)](Pixels pixels) { done(std::move(pixels), std::move(*kept)); });
}

std::optional<engine::Sprite> MakeSprite(const Pixels& pixels) {
    engine::Renderer* renderer = RunServices::Current().renderer;
    if (!renderer || !pixels) return std::nullopt;
    const engine::TextureHandle texture = renderer->CreateTexture(*pixels);
    // A texture handle of 0 means that creation failed, so it must not end up in a sprite.
    if (texture == 0) return std::nullopt;
    return engine::Sprite{.texture = texture,
                          .region = {0, 0, static_cast<float>(pixels->Width()), static_cast<float>(pixels->Height())}};
}

std::filesystem::path CachePath(const std::string& name) { return ImagesData::SaveFolderPath() / name; }

// The cached copy decoded, or nothing; a copy that no longer decodes is deleted, so it is fetched again.
void ReadCached(const std::string& name, std::function<void(std::optional<engine::Sprite>)> done) {
    const auto path = CachePath(name);
    auto bytes = engine::files::ReadAll(path);
    // An unreadable file is left on disk; only one that was read but gave no sprite is deleted
    // below.
    if (!bytes) {
        engine::Log::Warning("cannot read the cached picture " + path.string());
        return done(std::nullopt);
    }
    DecodeThen(std::move(*bytes), [name, path, done = std::move(done)](Pixels pixels) {
        auto sprite = MakeSprite(pixels);
        if (!sprite) {
            engine::Log::Warning("the cached picture " + name + " does not decode; deleting it to fetch it again");
            engine::files::Remove(path);
        }
        done(sprite);
    });
}

void WriteToCache(const std::string& name, std::string bytes) {
    engine::FileWriteQueue* writes = RunServices::Current().fileWrites;
    // Without a write queue the picture is simply not cached and will be fetched again in a later
    // run.
    if (!writes) return;
    writes->Write(CachePath(name), std::move(bytes), [](engine::FileWriteQueue::Result result) {
        if (!result.ok) engine::Log::Warning("Error writing to file: " + result.message);
    });
}

void Download(const std::string& name, std::function<void(std::optional<std::string>)> done) {
    engine::IHttp* http = RunServices::Current().http;
    // A missing service is reported like a failed request, so callers have one failure path.
    if (!http) return done(std::nullopt);
    http->Get(CloudSettings::Instance().imageBaseUrl + name, ImagesData::kDownloadTimeoutSeconds,
              [name, done = std::move(done)](engine::HttpResult answer) {
                  if (!answer.ok) {
                      engine::Log::Warning("the picture " + name + " could not be downloaded: " + answer.message);
                      return done(std::nullopt);
                  }
                  done(std::move(answer.body));
              });
}

// Cuts a sheet's frames, three a frame, then calls `done`.
void CutFrames(const std::string& name, engine::Sprite sheet, int rows, int extraFrames, std::function<void()> done) {
    // Shared between the steps, since the cutting is spread over several frames and outlives this
    // call.
    auto frames = std::make_shared<std::vector<engine::Sprite>>();
    const int count = ImagesData::FrameCount(rows, extraFrames);
    auto step = std::make_shared<std::function<void()>>();
    // The step holds itself until the last frame is cut, then lets go.
    *step = [=]() mutable {
        const engine::Vec2 size{sheet.region.width, sheet.region.height};
        // The size of the list is also the index of the next cell, so each step resumes where the
        // last one stopped.
        for (int i = 0; i < ImagesData::kFramesCutPerFrame && static_cast<int>(frames->size()) < count; ++i) {
            engine::Sprite frame = sheet;
            const engine::Rect cell = ImagesData::FrameRect(size, rows, extraFrames, static_cast<int>(frames->size()));
            frame.region = {sheet.region.x + cell.x, sheet.region.y + cell.y, cell.width, cell.height};
            frames->push_back(frame);
        }
        if (static_cast<int>(frames->size()) < count) {
            engine::WaitFrameFunction([step] { (*step)(); }, &kRoutineOwner);
            return;
        }
        // Published in one go before `done` runs, because the animation started there looks the
        // frames up by name.
        State().highlights[name] = std::move(*frames);
        done();
        step.reset();
    };
    (*step)();
}

// The name and the flag are taken by value: the coroutine outlives the caller's variables.
engine::Routine Animate(std::string name, engine::Image* image, std::shared_ptr<bool> alive) {
    // Iterators of a std::map survive insertions, so cutting other sheets meanwhile does not
    // disturb a running animation.
    const auto found = State().highlights.find(name);
    if (found == State().highlights.end() || found->second.empty()) co_return;
    // The flag is read again after every wait and before the image is touched, which ends the loop
    // once the widget is destroyed.
    for (std::size_t frame = 0; *alive; frame = (frame + 1) % found->second.size()) {
        image->SetSprite(found->second[frame]);
        co_await engine::Seconds(ImagesData::kFrameSeconds);
    }
}

void Show(const Request& request, const engine::Sprite& sprite) {
    if (!TargetShown(request)) return;
    engine::Image& image = *request.imageToDownLoad;
    // Captures by reference because it runs before Show returns; `start` below may run frames
    // later and therefore holds copies.
    auto revealed = [&request, &image] {
        image.GetNode().SetActive(true);
        if (request.loaderToDownLoad) request.loaderToDownLoad->SetActive(false);
    };
    if (!request.isHighlight) {
        image.SetSprite(sprite);
        revealed();
    } else if (!request.isHighlightVideo) {
        engine::Sprite frame = sprite;
        const engine::Rect cell = ImagesData::FrameRect({sprite.region.width, sprite.region.height}, request.rows,
                                                        request.extraFrames, request.frameShow);
        // The still shares the sheet's texture and narrows the region, offset by where the sheet
        // itself begins.
        frame.region = {sprite.region.x + cell.x, sprite.region.y + cell.y, cell.width, cell.height};
        image.SetSprite(frame);
        revealed();
    } else {
        const std::string name = request.imageNameToDownLoad;
        auto start = [name, target = &image, alive = request.alive, loader = request.loaderToDownLoad] {
            // Cutting may have taken several frames, and the widget may be gone by now.
            if (!*alive) return;
            target->GetNode().SetActive(true);
            if (loader) loader->SetActive(false);
            target->GetNode().StartRoutine(Animate(name, target, alive));
        };
        // A sheet cut earlier plays at once; otherwise the cutting runs first and calls `start` at
        // its end.
        if (State().highlights.contains(name)) {
            start();
        } else {
            CutFrames(name, sprite, request.rows, request.extraFrames, start);
        }
    }
}

void FinishHead(std::uint64_t servedGeneration) {
    Cache& cache = State();
    // ClearImagesList has emptied the queue since this request began, so the front now belongs to
    // someone else. Popping it would lose a new request, and clearing the flag would let two run
    // at once.
    if (servedGeneration != cache.generation) return;
    if (!cache.imagesToDownloads.empty()) cache.imagesToDownloads.pop_front();
    cache.downloadInProcces = false;
    ServeHead();
}

// Hands a decoded picture on one frame later, as making the sprite costs its own frame.
void Deliver(std::shared_ptr<Request> request, std::uint64_t servedGeneration, engine::Sprite sprite) {
    engine::WaitFrameFunction(
        [request, servedGeneration, sprite] {
            // Show comes first and tests the target again, as a frame has passed. The next request
            // starts only after that.
            Show(*request, sprite);
            FinishHead(servedGeneration);
        },
        &kRoutineOwner);
}

void SourceChain(std::shared_ptr<Request> request, std::uint64_t servedGeneration) {
    const std::string name = request->imageNameToDownLoad;
    auto fromDiskOrHost = [request, servedGeneration, name](std::optional<engine::Sprite> packaged) {
        if (packaged) {
            // Packaged pictures are recorded as resources, so DeleteSprites leaves their textures
            // alone.
            Record(name, *packaged, true);
            Show(*request, *packaged);
            return FinishHead(servedGeneration);
        }
        // The packaged lookup may have taken a while; a picture no longer on screen is not worth a
        // disk read or a download.
        if (!TargetShown(*request)) return FinishHead(servedGeneration);
        // Kept as a function because two cases need it: no cached file, and a cached file that
        // gives no sprite.
        auto fromHost = [request, servedGeneration, name] {
            Download(name, [request, servedGeneration, name](std::optional<std::string> downloaded) {
                if (!downloaded) return FinishHead(servedGeneration);
                DecodeDownloaded(std::move(*downloaded), [request, servedGeneration, name](Pixels pixels, std::string bytes) {
                    auto sprite = MakeSprite(pixels);
                    if (!sprite) {
                        engine::Log::Warning("the downloaded picture " + name + " does not decode; not cached");
                        return FinishHead(servedGeneration);
                    }
                    // Recorded before it is delivered, so the picture stays available even if its
                    // target disappears in the next frame.
                    Record(name, *sprite, IsProtected(name));
                    WriteToCache(name, std::move(bytes));
                    Deliver(request, servedGeneration, *sprite);
                });
            });
        };
        if (!engine::files::Exists(CachePath(name))) return fromHost();
        ReadCached(name, [request, servedGeneration, name, fromHost](std::optional<engine::Sprite> sprite) {
            if (!sprite) return fromHost();
            Record(name, *sprite, IsProtected(name));
            Deliver(request, servedGeneration, *sprite);
        });
    };
    if (State().packaged) {
        State().packaged->LoadAsync("Images/" + WithoutPng(name), std::move(fromDiskOrHost));
    } else {
        // Without a package the chain still goes on a frame later, so it does not run inside the
        // caller's GetImage.
        engine::WaitFrameFunction([done = std::move(fromDiskOrHost)] { done(std::nullopt); }, &kRoutineOwner);
    }
}

void ServeHead() {
    Cache& cache = State();
    if (cache.imagesToDownloads.empty() || cache.downloadInProcces) return;
    // Raised before any work, so a GetImage call made meanwhile only adds to the queue.
    cache.downloadInProcces = true;
    const std::uint64_t servedGeneration = cache.generation;
    // A shared copy, because the entry may be removed from the queue while callbacks still use the
    // request.
    std::shared_ptr<Request> head = cache.imagesToDownloads.front();
    if (head->cancel) {
        // The old picture is cleared, as a newer request for the same image waits further back in
        // the queue.
        if (TargetAlive(*head)) head->imageToDownLoad->SetSprite({});
        return FinishHead(servedGeneration);
    }
    // The name becomes part of a file path and of a URL, so it is checked before either is built.
    if (!ImagesData::IsSafeName(head->imageNameToDownLoad)) {
        engine::Log::Warning("refused the picture name '" + head->imageNameToDownLoad + "'");
        return FinishHead(servedGeneration);
    }
    if (const ImagesObject* loaded = FindSprite(head->imageNameToDownLoad)) {
        Show(*head, loaded->sprite);
        return FinishHead(servedGeneration);
    }
    // A request whose target is hidden is dropped, not postponed; the picture has to be asked for
    // again.
    if (!TargetShown(*head)) return FinishHead(servedGeneration);
    SourceChain(head, servedGeneration);
}

// Needs no generation check, because ClearImagesList leaves the background queue alone.
void FinishBackgroundHead() {
    Cache& cache = State();
    if (!cache.imagesToDownloadsBackground.empty()) cache.imagesToDownloadsBackground.pop_front();
    cache.downloadBackgroundInProcces = false;
    ServeBackgroundHead();
}

void ServeBackgroundHead() {
    Cache& cache = State();
    if (cache.imagesToDownloadsBackground.empty() || cache.downloadBackgroundInProcces) return;
    cache.downloadBackgroundInProcces = true;
    // Copied, since the queue entry is destroyed before the last callback has finished with the
    // name.
    const std::string name = cache.imagesToDownloadsBackground.front();
    if (!ImagesData::IsSafeName(name) || FindSprite(name)) return FinishBackgroundHead();
    auto fetch = [name](std::optional<engine::Sprite> packaged) {
        if (packaged) {
            // A packaged picture comes back as a sprite and is recorded at once; a downloaded one
            // goes to disk and becomes a sprite when it is first asked for.
            Record(name, *packaged, true);
            return FinishBackgroundHead();
        }
        if (engine::files::Exists(CachePath(name))) return FinishBackgroundHead();
        Download(name, [name](std::optional<std::string> downloaded) {
            if (!downloaded) return FinishBackgroundHead();
            // Checked, not kept: bytes that do not decode never reach the cache.
            DecodeDownloaded(std::move(*downloaded), [name](Pixels pixels, std::string bytes) {
                // The pixels serve as proof that the bytes decode; no texture is made from them.
                if (pixels) {
                    WriteToCache(name, std::move(bytes));
                } else {
                    engine::Log::Warning("the prefetched picture " + name + " does not decode; not cached");
                }
                FinishBackgroundHead();
            });
        });
    };
    if (cache.packaged) {
        cache.packaged->LoadAsync("Images/" + WithoutPng(name), std::move(fetch));
    } else {
        engine::WaitFrameFunction([fetch = std::move(fetch)] { fetch(std::nullopt); }, &kRoutineOwner);
    }
}

}  // namespace

// The pointer is not owned and must stay valid while pictures are requested. Null skips the
// packaged step.
void ImagesData::UsePackagedPictures(IPackagedPictures* pictures) { State().packaged = pictures; }

std::filesystem::path ImagesData::SaveFolderPath() { return RunServices::Current().pictureCache; }

void ImagesData::InitImagesData() {
    Cache& cache = State();
    if (cache.initialised) return;
    cache.initialised = true;
    std::error_code error;
    // The error_code form reports a file system failure without throwing. The result is not looked
    // at, so a failure shows up later as cache files that cannot be written.
    if (!SaveFolderPath().empty()) std::filesystem::create_directories(SaveFolderPath(), error);
}

bool ImagesData::IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast keeps bytes above 0x7f from counting as negative, so UTF-8 names pass:
        // "cat.png" is accepted and "a/b.png" refused.
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// `extraFrames` counts the unused cells at the end of the sheet: 4 rows of 5 columns with 3 extra
// would give 17 frames.
int ImagesData::FrameCount(int rows, int extraFrames) { return std::max(0, rows * collomsHighlight - extraFrames); }

engine::Rect ImagesData::FrameRect(engine::Vec2 pictureSize, int rows, int extraFrames, int frame) {
    // Also keeps `rows` of 0 from reaching the division below; the caller gets an empty rectangle.
    if (rows <= 0 || frame < 0 || frame >= FrameCount(rows, extraFrames)) return {};
    const float cellWidth = static_cast<float>(static_cast<int>(pictureSize.x) / collomsHighlight);
    // Divides whole numbers, so cells start on whole pixels: a height of 1000 in 3 rows gives 333,
    // and the last pixel line stays unused.
    const float cellHeight = static_cast<float>(static_cast<int>(pictureSize.y) / rows);
    return {static_cast<float>(frame % collomsHighlight) * cellWidth,
            static_cast<float>(frame / collomsHighlight) * cellHeight, cellWidth, cellHeight};
}

void ImagesData::GetImage(const std::string& imageName, engine::Image* image, engine::Node* loader,
                          bool /*isFullLogo: the caller has put "full_" into the name*/, bool isHighlight,
                          bool isHighlightVideo, int rows, int extraFrames, int frameShow) {
    if (!image) return;
    Cache& cache = State();
    // Cancels earlier requests for the same image so that the newest one decides. One already
    // being loaded may still show its picture, but the new request is served after it.
    for (auto& queued : cache.imagesToDownloads)
        if (queued->imageToDownLoad == image) queued->cancel = true;
    // One component per node is reused, so all requests for an image share the same flag.
    auto* target = image->GetNode().GetComponent<PictureTarget>();
    if (!target) target = &image->GetNode().AddComponent<PictureTarget>();
    // The values are matched by position, so their order must follow the fields of Request.
    cache.imagesToDownloads.push_back(std::make_shared<Request>(Request{imageName, image, loader, isHighlight,
                                                                        isHighlightVideo, rows, extraFrames,
                                                                        frameShow, false, target->alive}));
    ServeHead();
}

// Fills the container now or in a later frame. On failure the container stays as it was and
// nothing reports it, so the caller has to look at the sprite. The packaged pictures are not
// consulted.
void ImagesData::DownLoadSprite(const std::string& imageName, std::shared_ptr<SpriteContainer> spriteContainer) {
    if (!spriteContainer) return;
    if (const ImagesObject* loaded = FindSprite(imageName)) {
        spriteContainer->sprite = loaded->sprite;
        return;
    }
    if (!IsSafeName(imageName)) {
        engine::Log::Warning("refused the picture name '" + imageName + "'");
        return;
    }
    // Holds the container by shared pointer, so it still exists when the picture arrives even if
    // the caller has let go of it.
    auto fill = [imageName, spriteContainer](engine::Sprite sprite) {
        Record(imageName, sprite, IsProtected(imageName));
        spriteContainer->sprite = sprite;
    };
    auto fromHost = [imageName, fill] {
        Download(imageName, [imageName, fill](std::optional<std::string> downloaded) {
            if (!downloaded) return;
            DecodeDownloaded(std::move(*downloaded), [imageName, fill](Pixels pixels, std::string bytes) {
                auto sprite = MakeSprite(pixels);
                if (!sprite) return;
                WriteToCache(imageName, std::move(bytes));
                fill(*sprite);
            });
        });
    };
    if (!engine::files::Exists(CachePath(imageName))) return fromHost();
    ReadCached(imageName, [fill, fromHost](std::optional<engine::Sprite> sprite) {
        if (!sprite) return fromHost();
        fill(*sprite);
    });
}

void ImagesData::DownLoadImagesBackground(const LevelProgress& levelProgress) {
    Cache& cache = State();
    for (const QuestionProgress& question : levelProgress.levels)
        if (!FindSprite(question.imageName)) cache.imagesToDownloadsBackground.push_back(question.imageName);
    // Returns at once if a prefetch is running; the new names then follow in turn. Names queued
    // twice do no harm, as each is checked again when served.
    ServeBackgroundHead();
}

engine::Routine ImagesData::DeleteSprites() {
    // Names are collected first, because the sprite list may change during the waits below.
    std::vector<std::string> names;
    for (const auto& object : State().sprites)
        if (!object.isResources) names.push_back(object.name);
    for (const std::string& name : names) {
        // The cut frames draw from the sheet's texture, so destroying it would break the
        // animation.
        if (State().highlights.contains(name)) continue;
        // One texture is released per frame, which spreads the cost over time.
        co_await engine::NextFrame();
        auto& sprites = State().sprites;
        // Searched again after the wait, as the entry may have moved or gone.
        const auto found = std::find_if(sprites.begin(), sprites.end(),
                                        [&](const ImagesObject& object) { return object.name == name; });
        if (found == sprites.end()) continue;
        // The texture goes first, since erasing the entry loses its handle.
        if (engine::Renderer* renderer = RunServices::Current().renderer) renderer->DestroyTexture(found->sprite.texture);
        sprites.erase(found);
    }
}

void ImagesData::ClearImagesList() {
    Cache& cache = State();
    // Lowered so that the next GetImage can start at once. A request still under way may show its
    // picture but, by the new generation, no longer touches the queue. Loaded sprites and the
    // background queue stay.
    cache.downloadInProcces = false;
    cache.imagesToDownloads.clear();
    ++cache.generation;
}

engine::Sprite ImagesData::GetCurrentSpriteFrame(const std::string& imageName, int frameShow) {
    const auto found = State().highlights.find(imageName);
    // A sheet that is not fully cut yet gives an empty sprite, just like an index out of range.
    if (found == State().highlights.end() || frameShow < 0 || frameShow >= static_cast<int>(found->second.size()))
        return {};
    return found->second[static_cast<std::size_t>(frameShow)];
}

const std::vector<ImagesObject>& ImagesData::Sprites() { return State().sprites; }

// Includes the request being served and the cancelled ones that have not had their turn.
std::size_t ImagesData::QueuedRequests() { return State().imagesToDownloads.size(); }

// Also forgets the packaged pictures and the initialised flag, so UsePackagedPictures and
// InitImagesData have to be called again.
void ImagesData::Reset() { State() = Cache{}; }

}  // namespace game
