/*
 * Walks the levels of the catalogue and lists each picture they name, along with the file and
 * entry to quote in messages. Of takes names as they stand, without checking them or dropping
 * repeats; IsValidName and FileName are separate steps for its callers. Fields that are missing or
 * of the wrong type are passed over.
 */
#include "studio/PictureList.h"

#include "studio/JsonFields.h"

namespace studio {

std::string PictureList::EntryOf(const nlohmann::ordered_json& question) {
    std::string entry = "question ";
    const auto id = question.find("id");
    // dump writes the id as JSON, so a number or a string both work: "question 12 (ROMA)" for a
    // number, with quotes around a string id.
    entry += id != question.end() ? id->dump() : "(no id)";
    const auto answer = question.find("answerTxt");
    if (answer != question.end() && answer->is_string()) entry += " (" + answer->get<std::string>() + ")";
    return entry;
}

bool PictureList::HasFullPicture(int categoryId) { return categoryId >= 4 && categoryId <= 10; }

bool PictureList::IsValidName(std::string_view name) {
    constexpr std::string_view kExtension = ".png";
    // The extension alone is refused, so a name has 5 to 128 characters.
    if (name.size() <= kExtension.size() || name.size() > 128) return false;
    if (name.substr(name.size() - kExtension.size()) != kExtension) return false;
    if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::string PictureList::FileName(std::string_view name) {
    std::string stem(name);
    // Searches from the start again after each removal, since the rest can join into a new match:
    // "a.p.pngng" becomes "a.png", then "a".
    for (auto at = stem.find(".png"); at != std::string::npos; at = stem.find(".png")) stem.erase(at, 4);
    return stem + ".png";
}

std::vector<PictureList::Picture> PictureList::Of(const Catalogue& catalogue) {
    std::vector<Picture> pictures;
    for (const auto& file : catalogue.levels) {
        const auto& level = file.level;
        if (!level.is_object()) continue;
        const std::string levelEntry = "level " + (level.contains("id") ? level["id"].dump() : std::string("(no id)"));
        if (const auto image = JsonFields::String(level, "image"))
            pictures.push_back({*image, file.name, levelEntry, 0});
        const auto questions = level.find("questions");
        if (questions == level.end() || !questions->is_array()) continue;
        for (const auto& question : *questions) {
            const auto name = JsonFields::String(question, "image");
            if (!name) continue;
            const int category = JsonFields::Int(question, "categoryId").value_or(0);
            // Rows are read for category 12 only; if missing or not a fitting whole number they
            // count as 0, a plain picture.
            const int rows = category == 12 ? JsonFields::Int(question, "rows").value_or(0) : 0;
            pictures.push_back({*name, file.name, EntryOf(question), rows});
            // In category 5, "q_0101.png" also lists "full_q_0101.png".
            if (HasFullPicture(category)) pictures.push_back({"full_" + *name, file.name, EntryOf(question), 0});
        }
    }
    return pictures;
}

}  // namespace studio
