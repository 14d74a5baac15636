/*
 * Walks the questions of each level and collects one entry for each usable picture, with the frame
 * count of highlight sheets worked out. Levels that are not objects, or have no array of
 * questions, are skipped silently.
 */
#include "studio/QuestionPictures.h"

#include "studio/JsonFields.h"
#include "studio/PictureList.h"

namespace studio {

std::vector<QuestionPictures::Entry> QuestionPictures::Of(const Catalogue& catalogue) {
    std::vector<Entry> entries;
    for (const auto& file : catalogue.levels) {
        if (!file.level.is_object()) continue;
        const auto questions = file.level.find("questions");
        if (questions == file.level.end() || !questions->is_array()) continue;
        for (const auto& question : *questions) {
            const auto picture = JsonFields::String(question, "image");
            const auto answer = JsonFields::String(question, "answerTxt");
            if (!picture || !answer || !PictureList::IsValidName(*picture)) continue;
            Entry entry{file.name, PictureList::EntryOf(question), *answer, PictureList::FileName(*picture),
                        JsonFields::Int(question, "categoryId").value_or(0)};
            // In other categories rows and frames stay 0, which marks the picture as no sprite
            // sheet.
            if (entry.categoryId == kHighlight) {
                entry.rows = JsonFields::Int(question, "rows").value_or(0);
                // extraFrames is taken off the full grid: 3 rows of 10 with extraFrames 4 give 26.
                entry.frames = entry.rows * kSheetColumns - JsonFields::Int(question, "extraFrames").value_or(0);
            }
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace studio
