// Lays out a dozen texts of very different lengths in every language, in boxes the size of
// the widgets that show them, and saves one 1080x1920 picture per language for a reader to
// check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). The test
// itself fails on any text that does not fit its box even at its smallest size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"
#include "game/services/Languagecontroller.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using L = Languagecontroller;

// One text with the box it has to fit, box.x wide and box.y high, and the font sizes that
// auto-sizing may choose between. The text is a function and not a finished string because its
// result depends on the language that is current when it is called.
struct Sample {
    const char* what;
    std::function<LocalizedText()> text;
    engine::Vec2 box;
    float minSize;
    float maxSize;
};

// A caller that adds a number to a Hebrew text fixes its digits, as the screens do.
LocalizedText WithNumber(const L::Translations& key, std::string_view addOn) {
    LocalizedText text = L::Localize(key, addOn);
    // Localize leaves the digits in reading order, so they are reversed here. FixRTLNumbers
    // changes text in Hebrew only, which lets one helper serve all slots: "LEVEL 12" stays as it
    // is, while the 12 after a Hebrew word becomes 21.
    text.text = L::FixRTLNumbers(text.text);
    return text;
}

LocalizedText PolicyLine() {
    // The raw table texts are joined first and localized once as a whole line, so Arabic shaping
    // and Hebrew reversal see the full sentence. No blank is added between the first two pieces;
    // one that is wanted there has to come from the table.
    const std::string line = std::string(L::Text(L::accept_policy)) + std::string(L::Text(L::accept_policy_terms)) +
                             " " + std::string(L::Text(L::accept_policy_and)) + " " +
                             std::string(L::Text(L::accept_policy_policy));
    return L::LocalizeSingleString(line);
}

const std::vector<Sample>& Samples() {
    // Built once and shared by all languages, which works because the entries hold functions and
    // not texts.
    static const std::vector<Sample> samples{
        {"level title", [] { return WithNumber(L::level_title, " 12"); }, {420, 90}, 30, 60},
        {"category badge", [] { return L::Localize(L::brevanta_international); }, {330, 64}, 22, 44},
        {"next life", [] { return L::Localize(L::hearts_next_life); }, {330, 56}, 20, 40},
        {"leaderboard tab", [] { return L::Localize(L::leaderboard_alltime); }, {220, 64}, 20, 40},
        {"wheel slice", [] { return L::Localize(L::luckyspin_refill_hearts); }, {190, 56}, 18, 36},
        {"video button", [] { return L::Localize(L::out_of_hearts_video_button); }, {420, 96}, 24, 48},
        {"coins button", [] { return L::LocalizeWithNumberMiddle(L::store_get_coins, "", 50); }, {420, 96}, 24, 48},
        {"statistics row", [] { return L::Localize(L::settings_statistics_hints_used); }, {560, 64}, 22, 40},
        {"no internet", [] { return L::Localize(L::no_internet_description); }, {900, 124}, 26, 48},
        {"reset question", [] { return L::Localize(L::settings_reset_game_description); }, {900, 124}, 26, 48},
        {"tutorial bubble", [] { return L::Localize(L::fail_tutorial); }, {700, 130}, 24, 44},
        {"video offer", [] { return L::Localize(L::watch_video_description); }, {940, 140}, 26, 48},
        {"quiz locked", [] { return L::Localize(L::champions_quiz_locked_description); }, {940, 160}, 26, 48},
        {"quiz unlocked",
         [] { return L::LocalizeWithNumberMiddle(L::champions_quiz_unlock_description, "", 5); },
         {940, 180}, 26, 48},
        {"policy line", PolicyLine, {940, 160}, 24, 44},
    };
    return samples;
}

fs::path GalleryFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* folder = std::getenv("BREVANTA_GALLERY_DIR"); folder && *folder) return folder;
    return fs::temp_directory_path() / "brevanta_language_gallery";
}

TEST(LanguageGallery, EverySampleFitsItsBoxInEveryLanguage) {
    auto renderer = engine::Renderer::CreateHeadless(1080, 1920);
    ASSERT_TRUE(renderer);
    engine::TextEngine text(*renderer);
    // Nothing hands this profile to the localizer: setting its language in the loop is enough to
    // change what the samples return, so it has to live as long as the loop.
    test::FakeServicesProfile profile;
    const fs::path folder = GalleryFolder();
    // A folder left by an earlier run is no error; a folder that cannot be created throws and
    // fails the test.
    fs::create_directories(folder);

    for (int slot = 0; slot < L::LanguageCount; ++slot) {
        profile.language = slot;
        const std::string code(L::language_code[static_cast<std::size_t>(slot)]);
        engine::DrawList list;
        float y = 20;
        for (const auto& sample : Samples()) {
            const LocalizedText localized = sample.text();
            engine::TextStyle style;
            style.autoSize = true;
            style.minFontSize = sample.minSize;
            style.maxFontSize = sample.maxSize;
            style.rightToLeft = localized.rightToLeft;
            // An empty spacing means the widget keeps its own; there is no widget here, so 0
            // stands in for it.
            style.characterSpacing = localized.characterSpacing.value_or(0);
            const auto layout = text.Layout(localized.text, style, sample.box);
            // An expectation and not an assertion, so a text that is too long still gets drawn, on
            // a red box, and the remaining samples and languages are still checked.
            EXPECT_FALSE(layout.overflows) << sample.what << " in \"" << code << "\": " << localized.text;

            // Centres the box across the picture: one 420 wide starts at (1080 - 420) / 2 = 330.
            const engine::Vec2 origin{(1080 - sample.box.x) / 2, y};
            list.FillRect({origin.x, origin.y, sample.box.x, sample.box.y},
                          layout.overflows ? engine::Color::Hex(0xA01E1E) : engine::Color::Hex(0x283C5A));
            text.Append(list, layout, origin, engine::Color::White());
            // The fifteen boxes are 1604 high together. With 20 above the first and 10 after each,
            // y ends at 1774, inside the 1920 of the picture; new samples have 146 left to share.
            y += sample.box.y + 10;
        }
        renderer->Draw(list, engine::Color::Hex(0x10141C));
        EXPECT_TRUE(renderer->SaveScreenshot(folder / ("language_" + code + ".png"))) << code;
    }
}

}  // namespace
}  // namespace game
