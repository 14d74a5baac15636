/*
 * Turns a content document into the level model, either by building a new list or by merging into
 * the saved one. Both ways check the two arrays, read the levels, attach questions by level number
 * and topic, and finish by sorting, setting thresholds and dropping levels without questions. A
 * malformed element is logged and skipped while the rest goes on. The merge matches saved levels
 * and questions by id and refreshes their content, keeping the player's progress unless an answer
 * changed or a finished level gained unfinished questions.
 */
#include "game/startup/ContentMerge.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/Utf16.h"

namespace game {

namespace {

using nlohmann::json;

// Reads the fields of one element, remembering the first fault for the log.
class FieldReader {
public:
    // The element and the place are not copied, so both must outlive the reader.
    FieldReader(const json& fields, std::string_view place) : element(fields), where(place) {}

    // After a fault the read methods return placeholders such as 0 or empty text, so the values
    // count only if this is true once the reads are done.
    bool Ok() const { return fault.empty(); }
    void Report() const { engine::Log::Warning(std::string(where) + ": " + fault + "; skipped"); }

    // Giving a value for absent makes the field optional. It stands in for a missing or null
    // field, not for one of the wrong type, which is still a fault.
    std::int32_t Int(const char* key, std::optional<std::int32_t> absent = std::nullopt) {
        const json* value = Find(key, absent.has_value());
        if (!value) return absent.value_or(0);
        if (value->is_number_integer() || value->is_number_unsigned()) {
            // A huge unsigned value would turn negative in the cast: 18446744073709551615 would
            // pass as -1. Capped at 2^40 it stays above the 32-bit limit and is refused.
            const auto wide = value->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                                value->get<std::uint64_t>(), std::uint64_t{1} << 40))
                                                          : value->get<std::int64_t>();
            if (wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(wide);
        }
        // Floats end here as well, so 3.0 is refused.
        Fail(std::string("'") + key + "' is not a 32-bit integer");
        return 0;
    }
    bool Bool(const char* key) {
        const json* value = Find(key, false);
        if (!value) return false;
        if (value->is_boolean()) return value->get<bool>();
        Fail(std::string("'") + key + "' is not true or false");
        return false;
    }
    std::string Text(const char* key, std::optional<std::string> absent = std::nullopt) {
        const json* value = Find(key, absent.has_value());
        if (!value) return absent.value_or(std::string());
        if (value->is_string()) return value->get<std::string>();
        Fail(std::string("'") + key + "' is not text");
        return {};
    }
    std::optional<std::map<std::string, std::string>> TextMap(const char* key) {
        const json* value = Find(key, true);
        if (!value) return std::nullopt;
        std::map<std::string, std::string> result;
        if (value->is_object()) {
            for (const auto& [name, item] : value->items()) {
                if (!item.is_string()) break;
                result.emplace(name, item.get<std::string>());
            }
            // The loop stops at the first item that is not text, leaving fewer entries than the
            // source, so equal sizes prove a full copy. An empty map passes.
            if (result.size() == value->size()) return result;
        }
        Fail(std::string("'") + key + "' is not a map of texts");
        return std::nullopt;
    }

private:
    // Null for an absent optional field (and for a null value, which counts as absent).
    const json* Find(const char* key, bool optional) {
        const auto found = element.find(key);
        if (found == element.end() || found->is_null()) {
            if (!optional) Fail(std::string("the required field '") + key + "' is missing");
            return nullptr;
        }
        return &*found;
    }
    void Fail(std::string what) {
        // Keeps the first fault; an empty text is what Ok() takes as success.
        if (fault.empty()) fault = std::move(what);
    }

    const json& element;
    std::string_view where;
    std::string fault;
};

std::string Where(const char* array, std::size_t index) {
    return std::string(array) + "[" + std::to_string(index) + "]";
}

std::vector<ColorLetterState> AllGreen(std::size_t count) {
    return std::vector<ColorLetterState>(count, ColorLetterState::green);
}

// Holds the splitter that ForBuild hands out and UseWordFromAnswer replaces. The default gives one
// entry per UTF-16 unit, so "Messi" gives five, and a character outside the basic plane gives two.
ContentRules::WordFromAnswer& RegisteredWordFromAnswer() {
    static ContentRules::WordFromAnswer registered = [](std::string_view answer) {
        const std::u16string units = ToUtf16(answer);
        return std::vector<char16_t>(units.begin(), units.end());
    };
    return registered;
}

}  // namespace

ContentRules ContentRules::ForBuild() { return {engine::AppVersion(), RegisteredWordFromAnswer()}; }

void ContentRules::UseWordFromAnswer(WordFromAnswer wordFromAnswer) {
    // An empty function is ignored, because RefreshQuestion calls the splitter without testing it.
    if (wordFromAnswer) RegisteredWordFromAnswer() = std::move(wordFromAnswer);
}

// Reads the fields first and checks for faults once at the end, so a faulty level is dropped
// whole. Its questions are attached later by the merge.
std::optional<LevelProgress> ContentMerge::ReadLevel(const json& element, std::string_view where) {
    if (!element.is_object()) {
        engine::Log::Warning(std::string(where) + ": a level is not a map; skipped");
        return std::nullopt;
    }
    FieldReader read(element, where);
    LevelProgress level;
    level.id = read.Int("id");
    level.levelNum = read.Int("levelNum");
    level.topicId = read.Int("topicId");
    level.order = read.Int("order");
    level.categoryId = read.Int("categoryId");
    level.imageName = read.Text("image");
    level.titleLang = read.TextMap("title_lang");
    level.isVip = read.Bool("isVIP");
    level.isSpecialLevel = read.Bool("isSpecialLevel");
    level.minVersion = read.Text("minVersion", kDefaultMinVersion);
    // A starting state only: UpdateMerge does not copy it to a level that is already saved.
    level.levelState = static_cast<std::int32_t>(level.isVip ? LevelState::progress : LevelState::locked);
    if (!read.Ok()) {
        read.Report();
        return std::nullopt;
    }
    return level;
}

// The level number is returned beside the question because FindLevel needs it, together with
// topicId, to place the question.
std::optional<ContentMerge::QuestionElement> ContentMerge::ReadQuestion(const json& element, std::string_view where) {
    if (!element.is_object()) {
        engine::Log::Warning(std::string(where) + ": a question is not a map; skipped");
        return std::nullopt;
    }
    FieldReader read(element, where);
    QuestionElement result;
    QuestionProgress& question = result.question;
    result.levelNum = read.Int("levelNum");
    question.topicId = read.Int("topicId");
    question.id = read.Int("id");
    question.answer = read.Text("answerTxt");
    question.imageName = read.Text("image");
    question.keyboardLang = read.Text("keyboard", kDefaultKeyboard);
    question.categoryId = read.Int("categoryId", 0);
    question.nation = read.Text("nation", "");
    question.position = read.Text("position", "");
    question.rows = read.Int("rows", 0);
    question.extraFrames = read.Int("extraFrames", 0);
    question.frameShow = read.Int("frame", 0);
    if (!read.Ok()) {
        read.Report();
        return std::nullopt;
    }
    return result;
}

// Both merges call this before changing data, so false leaves the model untouched. It also makes
// their document["levels"] lookups valid, since a missing key on a const JSON object is undefined
// behaviour.
bool ContentMerge::HasArrays(const json& document) {
    if (!document.is_object()) {
        engine::Log::Warning("the content document is not a map (" + std::string(document.type_name()) + ")");
        return false;
    }
    for (const char* key : {"levels", "questions_list"}) {
        const auto found = document.find(key);
        if (found == document.end() || !found->is_array()) {
            engine::Log::Warning(std::string("the content document has no array '") + key + "'");
            return false;
        }
    }
    return true;
}

bool ContentMerge::IsShown(const LevelProgress& level, const ContentRules& rules) {
    return Utilities::IsSmallerOrEqualThanCurrentVersion(level.minVersion, rules.runningVersion);
}

// Returns the first match or null. The pointer goes into the vector, so it must not be kept past
// an insertion, sort or removal.
LevelProgress* ContentMerge::FindLevel(std::vector<LevelProgress>& levels, std::int32_t levelNum,
                                       std::int32_t topicId) {
    const auto found = std::find_if(levels.begin(), levels.end(), [&](const LevelProgress& level) {
        return level.levelNum == levelNum && level.topicId == topicId;
    });
    return found == levels.end() ? nullptr : &*found;
}

void ContentMerge::RemoveEmptyLevels(std::vector<LevelProgress>& levels) {
    std::erase_if(levels, [](const LevelProgress& level) { return level.levels.empty(); });
}

void ContentMerge::SortByOrder(std::vector<LevelProgress>& levels) {
    // Stable, so levels of equal order keep the document's order on every device.
    std::stable_sort(levels.begin(), levels.end(),
                     [](const LevelProgress& a, const LevelProgress& b) { return a.order < b.order; });
}

// A level's star threshold is a growing factor times the questions in the non-VIP levels before
// it, cut to a whole number. If the first three hold 10, 12 and 8 questions, they use counts of 0,
// 10 and 22, and get one, two and three times kCoinsPerLevel. VIP levels keep their values and add
// nothing to the count.
void ContentMerge::SetStarThresholds(std::vector<LevelProgress>& levels) {
    float factor = kFirstStarFactor;
    std::int32_t questionCount = 0;
    std::int32_t k = 1;
    for (LevelProgress& level : levels) {
        if (level.isVip) continue;
        level.starAmount = static_cast<std::int32_t>(factor * static_cast<float>(questionCount));
        level.coinAmount = k * kCoinsPerLevel;
        questionCount += static_cast<std::int32_t>(level.levels.size());
        ++k;
        factor = std::min(factor + kStarFactorStep, kLastStarFactor);
    }
}

// Builds the list aside and moves it into data at the end, replacing what was there. Elements that
// are skipped do not make it fail, so true can come with an empty list.
bool ContentMerge::FirstFill(LevelsDataBase& data, const json& document, std::int32_t version,
                             const ContentRules& rules) {
    if (!HasArrays(document)) return false;
    std::vector<LevelProgress> levels;
    const json& levelArray = document["levels"];
    for (std::size_t i = 0; i < levelArray.size(); ++i) {
        auto level = ReadLevel(levelArray[i], Where("levels", i));
        // A level held back by its minimum version is not stored, so its questions find no level
        // below and are dropped.
        if (level && IsShown(*level, rules)) levels.push_back(std::move(*level));
    }
    const json& questionArray = document["questions_list"];
    for (std::size_t i = 0; i < questionArray.size(); ++i) {
        auto element = ReadQuestion(questionArray[i], Where("questions_list", i));
        if (!element) continue;
        if (LevelProgress* level = FindLevel(levels, element->levelNum, element->question.topicId))
            level->levels.push_back(std::move(element->question));
    }
    // Thresholds follow the document's order, before empty levels go and the list is sorted.
    SetStarThresholds(levels);
    RemoveEmptyLevels(levels);
    SortByOrder(levels);
    // Needs the sorted list without empty levels, so that the level put in progress is the first
    // one that remains.
    if (!levels.empty()) levels.front().levelState = static_cast<std::int32_t>(LevelState::progress);
    data.levelProgresses = std::move(levels);
    data.version = version;
    return true;
}

// Content fields are taken over in any case; the player's letters change only when the answer
// does. A done question stays done: with the default splitter a new answer "PELE" gives four
// letters and four green states.
void ContentMerge::RefreshQuestion(QuestionProgress& saved, const QuestionProgress& fresh, const ContentRules& rules) {
    saved.frameShow = fresh.frameShow;
    saved.rows = fresh.rows;
    saved.extraFrames = fresh.extraFrames;
    saved.categoryId = fresh.categoryId;
    saved.nation = fresh.nation;
    saved.position = fresh.position;
    saved.imageName = fresh.imageName;
    if (fresh.answer == saved.answer) return;
    saved.answer = fresh.answer;
    if (saved.isDone) {
        std::vector<char16_t> word = rules.wordFromAnswer(saved.answer);
        saved.wordColorState = AllGreen(word.size());
        saved.lettersColorState = AllGreen(word.size());
        // Copied before the move on the next line empties word.
        saved.letters = word;
        saved.word = std::move(word);
    } else {
        // Entries made for the old answer may not fit the new one, so they are cleared and the new
        // answer's keyboard is taken over.
        saved.word.reset();
        saved.wordColorState.reset();
        saved.letters.reset();
        saved.lettersColorState.reset();
        saved.keyboardLang = fresh.keyboardLang;
    }
}

// Works directly on the saved list. Levels and questions that the document does not mention stay
// as they are.
bool ContentMerge::UpdateMerge(LevelsDataBase& data, const json& document, std::int32_t version,
                               const ContentRules& rules) {
    if (!HasArrays(document)) return false;
    std::vector<LevelProgress>& levels = data.levelProgresses;
    const json& levelArray = document["levels"];
    for (std::size_t i = 0; i < levelArray.size(); ++i) {
        auto fresh = ReadLevel(levelArray[i], Where("levels", i));
        if (!fresh) continue;
        const auto saved = std::find_if(levels.begin(), levels.end(),
                                        [&](const LevelProgress& level) { return level.id == fresh->id; });
        if (saved == levels.end()) {
            // Joins the list at once, so a later element with the same id updates this entry
            // instead of adding a second. The insertion can invalidate saved, which continue
            // leaves unused.
            if (IsShown(*fresh, rules)) levels.push_back(std::move(*fresh));
            continue;
        }
        // levelState and the questions are left as saved. topicId has to be current before the
        // questions are read, because FindLevel compares it.
        saved->categoryId = fresh->categoryId;
        saved->imageName = fresh->imageName;
        saved->titleLang = fresh->titleLang;
        saved->isSpecialLevel = fresh->isSpecialLevel;
        saved->isVip = fresh->isVip;
        saved->order = fresh->order;
        saved->topicId = fresh->topicId;
    }
    const json& questionArray = document["questions_list"];
    for (std::size_t i = 0; i < questionArray.size(); ++i) {
        auto element = ReadQuestion(questionArray[i], Where("questions_list", i));
        if (!element) continue;
        LevelProgress* level = FindLevel(levels, element->levelNum, element->question.topicId);
        if (!level) continue;
        const auto saved = std::find_if(level->levels.begin(), level->levels.end(),
                                        [&](const QuestionProgress& q) { return q.id == element->question.id; });
        if (saved != level->levels.end()) {
            RefreshQuestion(*saved, element->question, rules);
        } else {
            element->question.lifeNum = QuestionProgress::kMaxLives;
            level->levels.push_back(std::move(element->question));
        }
    }
    SortByOrder(levels);
    for (LevelProgress& level : levels) {
        // A done level with five solved questions that gains an unsolved sixth goes back to
        // progress. Levels in other states are not changed.
        const bool allDone =
            std::all_of(level.levels.begin(), level.levels.end(), [](const QuestionProgress& q) { return q.isDone; });
        if (level.levelState == static_cast<std::int32_t>(LevelState::done) && !allDone)
            level.levelState = static_cast<std::int32_t>(LevelState::progress);
    }
    // Runs after the sort here, so the thresholds follow the order field.
    SetStarThresholds(levels);
    RemoveEmptyLevels(levels);
    data.version = version;
    return true;
}

}  // namespace game
