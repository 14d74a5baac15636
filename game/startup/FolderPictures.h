#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"
#include "game/startup/IPackagedPictures.h"

namespace game {

// Packaged pictures as PNG files under one folder ("flags/PT" is folder/flags/PT.png), decoded
// once and kept. Names come from content and server answers, so a path that could leave the
// folder is refused.
class FolderPictures : public IPackagedPictures {
public:
    FolderPictures(std::filesystem::path folder, engine::Renderer& renderer);
    // Answers still waiting are dropped.
    ~FolderPictures() override;
    FolderPictures(const FolderPictures&) = delete;
    FolderPictures& operator=(const FolderPictures&) = delete;

    std::optional<engine::Sprite> Load(std::string_view path) override;
    void LoadAsync(std::string path, Done done) override;

    // True for a relative path of plain names: no "." or ".." part, no backslash or control character.
    static bool IsSafePath(std::string_view path);

private:
    std::filesystem::path folder;
    engine::Renderer& renderer;
    std::map<std::string, std::optional<engine::Sprite>, std::less<>> loaded;
};

}  // namespace game
