/*
 * Shows a table of seven figures about the player's progress. Build creates the rows with empty
 * values and stores a pointer to each value text in the popup. OnFirstShown calls Compute for the
 * current database and profile and writes the results through those pointers, so Build must have
 * run first. Compute touches no widgets and can be used apart from the popup.
 */
#include "game/ui/PopUpStatistics.h"

#include <array>
#include <cstdio>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/state/GameData.h"
#include "game/state/LevelsDataBase.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 1200};
constexpr float kInner = kDialog.x - 2 * Style::margin;
constexpr float kRowHeight = 100;
constexpr float kRowGap = 14;
constexpr float kValueWidth = 220;

// A row of the table: the figure's name on the reading side, its value on the other.
engine::Text& BuildRow(engine::Node& body, const char* name, const Languagecontroller::Translations& key, int index) {
    // The direction is read once, when the row is built. Right to left gives start 1 and end 0,
    // which swaps the anchors and, with the signs of the padding, keeps both texts inside the
    // panel.
    const bool rtl = LanguageUtilities::IsRightToLeft();
    const float start = rtl ? 1.0f : 0.0f;
    const float end = 1.0f - start;
    engine::Image& row = BuildPanel(body, name, Role::surfaceRaised);
    // Rows follow each other every 100 + 14 = 114 units, so row 6, the last of the table, starts
    // at 684 and ends at 784.
    row.GetNode().SetTransform(RectTransform::Fixed(
        {0.5f, 0}, {0, static_cast<float>(index) * (kRowHeight + kRowGap)}, {kInner, kRowHeight}, {0.5f, 0}));
    const float pad = Style::margin * 0.6f;
    engine::Text& label = BuildLabel(row.GetNode(), "Label", key,
                                     {.size = Style::caption, .align = rtl ? engine::TextAlign::Right : engine::TextAlign::Left,
                                      .minSize = Style::caption * 0.7f});
    // The label takes what the value column of 220 and the padding on both sides leave over, so
    // the two texts meet without overlapping.
    label.GetNode().SetTransform(RectTransform::Fixed({start, 0.5f}, {rtl ? -pad : pad, 0},
                                                      {kInner - kValueWidth - 2 * pad, kRowHeight}, {start, 0.5f}));
    engine::Text& value = BuildRawLabel(row.GetNode(), "Value", "",
                                        {.size = Style::body, .color = Role::gold,
                                         .align = rtl ? engine::TextAlign::Left : engine::TextAlign::Right, .bold = true});
    value.GetNode().SetTransform(
        RectTransform::Fixed({end, 0.5f}, {rtl ? pad : -pad, 0}, {kValueWidth, kRowHeight}, {end, 0.5f}));
    return value;
}

}  // namespace

// Counts from the levels themselves rather than from totals stored in the database. Two levels
// with 5 and 3 questions and done counts of 3 and 0 give 8 in all, 3 solved, 5 unsolved and
// "37.5".
PopUpStatistics::Figures PopUpStatistics::Compute(const LevelsDataBase* dataBase, const GameData& profile) {
    Figures figures;
    // These counters belong to the profile, so they are filled in even when there is no database.
    figures.hintsUsed = profile.totalHintUsed;
    figures.fails = profile.totalFails;
    if (!dataBase) return figures;
    for (const LevelProgress& level : dataBase->levelProgresses) {
        figures.totalQuestions += static_cast<std::int64_t>(level.levels.size());
        figures.solved += level.doneCount;
        if (level.levelState == static_cast<std::int32_t>(LevelState::done)) ++figures.levelsCompleted;
    }
    figures.unsolved = figures.totalQuestions - figures.solved;
    // Without questions the division would be by zero, so the default "0.0" stays.
    if (figures.totalQuestions > 0) {
        char text[32];
        // Rounded to one decimal, so 2 of 3 gives "66.7", and 9999 of 10000 reads "100.0" although
        // one question is still open.
        std::snprintf(text, sizeof text, "%.1f",
                      static_cast<double>(figures.solved) * 100.0 / static_cast<double>(figures.totalQuestions));
        figures.gameProgress = text;
    }
    return figures;
}

PopUp& PopUpStatistics::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::settings_statistics});
    auto& popup = node.AddComponent<PopUpStatistics>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    engine::Node& body = frame.body;
    // The value field points at the popup's own pointer, so the loop below can fill in each member
    // without naming it.
    struct Row {
        const char* name;
        engine::Text** value;
        const Languagecontroller::Translations& key;
    };
    const std::array<Row, 7> rows{{
        {"Total", &popup.totalQuestionsAmount, Languagecontroller::settings_statistics_total_questions},
        {"Solved", &popup.solveAmount, Languagecontroller::settings_statistics_solved},
        {"Unsolved", &popup.UnSolveAmount, Languagecontroller::settings_statistics_unsolved},
        {"Progress", &popup.gameProgressAmount, Languagecontroller::settings_statistics_game_progress},
        {"Hints", &popup.totalHintUsedAmount, Languagecontroller::settings_statistics_hints_used},
        {"Fails", &popup.totalFailsAmount, Languagecontroller::settings_statistics_fails},
        {"Completed", &popup.levelsCompletedAmount, Languagecontroller::settings_statistics_levels_completed},
    }};
    // The position in the array becomes the row's place in the table. Every text that OnFirstShown
    // writes to must have an entry here, because it uses the pointers unchecked.
    for (std::size_t i = 0; i < rows.size(); ++i)
        *rows[i].value = &BuildRow(body, rows[i].name, rows[i].key, static_cast<int>(i));

    KitButton& back = BuildButton(body, "Back", ButtonKind::primary, Languagecontroller::settings_statistics_back_button);
    back.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    back.tapSound.clear();  // closing clicks
    back.onClick.Connect([&popup] { popup.ClosePopUp(); });
    return popup;
}

// The figures are taken at the first show, not in Build, so they reflect the profile at that
// moment. The per cent sign is added here because Compute returns the bare number.
void PopUpStatistics::OnFirstShown() {
    const Figures figures = Compute(MainMenuController::CurrentDataBase(), GameData::Instance());
    totalQuestionsAmount->SetText(std::to_string(figures.totalQuestions));
    solveAmount->SetText(std::to_string(figures.solved));
    UnSolveAmount->SetText(std::to_string(figures.unsolved));
    gameProgressAmount->SetText(figures.gameProgress + "%");
    totalHintUsedAmount->SetText(std::to_string(figures.hintsUsed));
    totalFailsAmount->SetText(std::to_string(figures.fails));
    levelsCompletedAmount->SetText(std::to_string(figures.levelsCompleted));
}

}  // namespace game
