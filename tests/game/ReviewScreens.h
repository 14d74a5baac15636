#pragma once

// What every screenshot review of a screen shares: the three reference screens, the three
// languages that must read right (one left to right, two right to left), the folder the pictures
// go to, and the check that every shown text stays inside the safe area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/services/Languagecontroller.h"

namespace game::review {

// BREVANTA_GALLERY_DIR, else `fallback` under the system's temporary folder.
inline std::filesystem::path GalleryFolder(const char* fallback) {
    if (const char* folder = std::getenv("BREVANTA_GALLERY_DIR"); folder && *folder) return folder;
    return std::filesystem::temp_directory_path() / fallback;
}

struct ScreenCase {
    const char* name;
    engine::Vec2 size;
    engine::SafeAreaInsets insets;
};

inline const ScreenCase kScreens[] = {
    {"1080x1920", {1080, 1920}, {}},
    {"1080x2340-notch", {1080, 2340}, {132, 0, 66, 0}},
    {"1536x2048", {1536, 2048}, {}},
};

struct LanguageCase {
    const char* code;
    int slot;
};

inline const LanguageCase kLanguages[] = {
    {"en", 0}, {"he", Languagecontroller::HebrewSlot}, {"ar", Languagecontroller::ArabicSlot}};

// Every shown label with text under `node` lies inside `safe` (pixels); `where` names the case.
inline void ExpectTextsInside(const engine::Node& node, const engine::Rect& safe, const std::string& where) {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* text = node.GetComponent<engine::Text>(); text != nullptr && !text->GetText().empty()) {
        const engine::Rect box = node.WorldBounds();
        EXPECT_GE(box.x, safe.x - 0.5f) << where << " " << node.Path();
        EXPECT_GE(box.y, safe.y - 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Right(), safe.Right() + 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Bottom(), safe.Bottom() + 0.5f) << where << " " << node.Path();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ExpectTextsInside(node.Child(i), safe, where);
}

}  // namespace game::review
