/*
 * Compares two frames' draw lists and checks the rectangle reported as changed between them. Each
 * case builds a next frame, mostly by repeating the calls of Before() with one difference, and
 * asks it for the area against the earlier frame. The answer is a rectangle around the old and new
 * place of what differs, an empty one for equal frames, or no value when the difference is not
 * confined to a quad's place or look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// The frame before every case: a background quad, a clipped quad and a texture quad.
DrawList Before() {
    DrawList list;
    list.FillRect({0, 0, 100, 100}, kRed);
    list.PushClip({10, 10, 50, 50});
    // Lies well inside the clip, as do its moved and turned versions below, so clipping does not
    // cut the expected areas.
    list.FillRect({20, 20, 10, 10}, kGreen);
    list.PopClip();
    list.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, Color::White());
    return list;
}

TEST(DrawListChangedArea, CoversTheOldAndNewPlaceOfWhatChangedOrSaysEverything) {
    struct Case {
        std::string name;
        std::function<void(DrawList&)> after;  // builds the next frame
        std::function<bool(TextureHandle)> changedTexture;
        // An empty Rect means nothing has changed; nullopt means the whole frame must be taken as
        // changed.
        std::optional<Rect> expected;
    };
    // Answers that no texture has new pixels. The texture case passes its own function instead,
    // since its two lists are equal and only the answer for handle 7 makes a difference.
    const auto none = [](TextureHandle) { return false; };
    // A 10 by 10 quad turned by 45 degrees is as wide and high as its diagonal, about 14.14.
    // Around its centre at 25 it reaches from about 17.93 to 32.07, which also covers the upright
    // quad from 20 to 30.
    const float turned = std::hypot(10.0f, 10.0f);
    const Case cases[] = {
        {"nothing changed", [](DrawList& l) { l = Before(); }, none, Rect{}},
        {"a quad moved",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 100}, kRed);
             l.PushClip({10, 10, 50, 50});
             // The old quad spans x 20 to 30 and the new one 24 to 34, so together they cover 20
             // to 34, a width of 14.
             l.FillRect({24, 20, 10, 10}, kGreen);
             l.PopClip();
             l.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, Color::White());
         },
         none, Rect{20, 20, 14, 10}},
        {"a quad turned",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 100}, kRed);
             l.PushClip({10, 10, 50, 50});
             l.FillRect({20, 20, 10, 10}, kGreen, 45);
             l.PopClip();
             l.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, Color::White());
         },
         none, Rect{25 - turned / 2, 25 - turned / 2, turned, turned}},
        {"a tint changed",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 100}, kRed);
             l.PushClip({10, 10, 50, 50});
             l.FillRect({20, 20, 10, 10}, kGreen);
             l.PopClip();
             // Only the tint differs, so the old and new place are the same 8 by 8 square.
             l.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, kGreen);
         },
         none, Rect{60, 60, 8, 8}},
        {"a texture's pixels changed", [](DrawList& l) { l = Before(); },
         [](TextureHandle texture) { return texture == 7; }, Rect{60, 60, 8, 8}},
        {"a clip moved",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 100}, kRed);
             // The green quad is still wholly inside the clip, which now spans 12 to 62, yet no
             // area is expected: a changed clip is enough, whatever it does to the picture.
             l.PushClip({12, 10, 50, 50});
             l.FillRect({20, 20, 10, 10}, kGreen);
             l.PopClip();
             l.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, Color::White());
         },
         none, std::nullopt},
        {"a quad appeared",
         [](DrawList& l) {
             l = Before();
             // One more quad than before, so the two lists no longer pair up, however small the
             // addition.
             l.FillRect({1, 1, 2, 2}, kGreen);
         },
         none, std::nullopt},
        {"a quad took a clip's place",
         [](DrawList& l) {
             l.FillRect({0, 0, 100, 100}, kRed);
             // This fill stands where the clip was pushed and has the same rectangle, so neither
             // position nor numbers may make the two pass for equal. The calls after it follow
             // Before() again.
             l.FillRect({10, 10, 50, 50}, kGreen);
             l.FillRect({20, 20, 10, 10}, kGreen);
             l.PopClip();
             l.DrawTexture(7, {0, 0, 8, 8}, {60, 60, 8, 8}, Color::White());
         },
         none, std::nullopt},
    };
    for (const Case& c : cases) {
        DrawList after;
        c.after(after);
        // Called on the newer list, with the earlier frame as the argument.
        const auto area = after.ChangedArea(Before(), c.changedTexture);
        // Ends the test when only one side has a value, so the expected rectangle can be read
        // below without a further check.
        ASSERT_EQ(area.has_value(), c.expected.has_value()) << c.name;
        if (!area) continue;
        // The turned quad's diagonal is not exact in floating point, so all four sides are
        // compared with a small tolerance.
        EXPECT_NEAR(area->x, c.expected->x, 1e-4) << c.name;
        EXPECT_NEAR(area->y, c.expected->y, 1e-4) << c.name;
        EXPECT_NEAR(area->width, c.expected->width, 1e-4) << c.name;
        EXPECT_NEAR(area->height, c.expected->height, 1e-4) << c.name;
    }
}

}  // namespace
}  // namespace engine
