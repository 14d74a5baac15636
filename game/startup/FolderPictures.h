#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PictureDecodeQueue.h"
#include "engine/render/Renderer.h"
#include "game/startup/IPackagedPictures.h"

namespace game {

// Packaged pictures as PNG files under one folder ("flags/PT" is folder/flags/PT.png), decoded
// once and kept. Names come from content and server answers, so a path that could leave the
// folder is refused. With `decodes`, LoadAsync decodes on its worker and the main thread only
// makes the texture; without, it decodes at the end of the frame.
class FolderPictures : public IPackagedPictures {
public:
    FolderPictures(std::filesystem::path folder, engine::Renderer& renderer,
                   engine::PictureDecodeQueue* decodes = nullptr);
    // Answers still waiting are dropped.
    ~FolderPictures() override;
    FolderPictures(const FolderPictures&) = delete;
    FolderPictures& operator=(const FolderPictures&) = delete;

    std::optional<engine::Sprite> Load(std::string_view path) override;
    void LoadAsync(std::string path, Done done) override;

    // True for a relative path of plain names: no "." or ".." part, no backslash or control character.
    static bool IsSafePath(std::string_view path);

private:
    void Decoded(const std::string& path, std::optional<engine::Bitmap> pixels);

    std::filesystem::path folder;
    engine::Renderer& renderer;
    engine::PictureDecodeQueue* decodes;
    std::map<std::string, std::optional<engine::Sprite>, std::less<>> loaded;
    // Paths being decoded, with everyone waiting for them.
    std::map<std::string, std::vector<Done>, std::less<>> decoding;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace game
