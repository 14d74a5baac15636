/*
 * Checks a loaded catalogue against the rules the game relies on and collects the breaches as a
 * list of problems, without stopping at the first. One Checker carries the state of a run: maps
 * that remember which file first used an id, key, picture or answer, so that a later repeat can
 * name the earlier one. The settings, database versions and names are checked on their own. Levels
 * take two passes, the first gathering level keys and the second checking levels and their
 * questions against them. Picture and flag files are looked at last, and only when the options
 * give their folders.
 */
#include "studio/CatalogueCheck.h"

#include <map>
#include <regex>
#include <set>
#include <utility>

#include "studio/FileStore.h"
#include "studio/JsonFields.h"
#include "studio/KeyboardPools.h"
#include "studio/PictureList.h"
#include "studio/PngInfo.h"
#include "studio/Utf8.h"

namespace studio {
namespace {

using Json = nlohmann::ordered_json;

// The category whose picture is a sprite sheet; it switches on the sheet checks and the rule about
// a level's first question.
constexpr int kHighlight = 12;
// Fixed width of a sprite sheet in cells, used both to count frames and to test the pixel width of
// the file.
constexpr int kSheetColumns = 10;
const std::set<std::string> kTitleLanguages = {"en", "fr", "de", "es", "pt", "ru", "pl", "it", "he", "ar", "ja", "id"};

// Helps CheckAnswer choose its message once a letter has failed the keyboard test: a lower case
// letter gets the advice to use capitals, anything else is reported as having no decoys. 0xF7 is
// the division sign, which sits among the Latin-1 small letters.
bool IsLowerCaseLetter(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return true;
    if (cp >= 0xDF && cp <= 0xFF) return cp != 0xF7;
    if (cp >= 0x430 && cp <= 0x45F) return true;  // Cyrillic small letters
    if (cp >= 0x100 && cp <= 0x17F) {
        // Latin Extended-A: the letters that are not capitals (see KeyboardPools).
        return !KeyboardPools::IsLetterOf("en", cp) && cp != 0x138 && cp != 0x149;
    }
    return false;
}

bool IsVersion(const std::string& text) {
    static const std::regex version(R"(^\d+(\.\d+){1,3}$)");
    return std::regex_match(text, version);
}

// A nation names the flag picture "FootballFlags/<nation>", so it must be a
// plain file name.
bool IsSafeNation(const std::string& nation) {
    // Refusing a leading dot also rules out "." and "..", which would name a folder instead of a
    // picture.
    if (nation.empty() || nation.front() == '.' || nation.front() == ' ' || nation.back() == ' ') return false;
    // The bytes are read as unsigned because, where char is signed, the bytes of a non-ASCII UTF-8
    // name would be negative and fail the control character test.
    for (unsigned char c : nation) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

// Holds the state of a single run. Run moves the problem list out at the end and the maps stay
// filled, so a second run needs a new object.
class Checker {
public:
    Checker(const Catalogue& source, const CatalogueCheck::Options& given) : catalogue(source), options(given) {}

    std::vector<Problem> Run() {
        CheckSettings();
        CheckDbInfo();
        CheckNames();
        // All keys must be known before any question is checked, because a question may name a
        // level whose file comes later in the order.
        for (const auto& file : catalogue.levels) CollectLevel(file);
        for (const auto& file : catalogue.levels) CheckLevel(file);
        if (options.images) CheckPictureFiles();
        // Must follow the level pass, which fills nationFlags through CheckPerson.
        if (options.footballFlags) CheckFlagFiles();
        return std::move(problems);
    }

private:
    void Add(const std::string& file, const std::string& entry, const std::string& message) {
        problems.push_back({file, entry, message});
    }

    // Every field of the settings document, with the JSON type the game reads it as.
    void CheckSettings() {
        const auto& doc = catalogue.generalData;
        const std::string file = Catalogue::kGeneralDataFile;
        if (doc.is_null()) return;  // already reported by the loader
        if (!doc.is_object()) {
            Add(file, "", "must be a JSON object");
            return;
        }
        // Int and Number differ: Number accepts any JSON number, while Int goes through
        // JsonFields::Int, as do the whole-number fields elsewhere in this class.
        enum class Kind { Bool, Int, Number, Text, Object };
        static const std::vector<std::pair<const char*, Kind>> kFields = {
            {"championQuizIsOn", Kind::Bool},
            {"leaderboardIsOn", Kind::Bool},
            {"isWriteToUsActive", Kind::Bool},
            {"prizeAmount", Kind::Object},
            {"socialLinks", Kind::Object},
            {"ratingDialogQuestions", Kind::Int},
            {"spinHoursInterval", Kind::Int},
            {"minToHeartsRefill", Kind::Int},
            {"hintCost", Kind::Int},
            {"levelCompleteReward", Kind::Int},
            {"multiplePrize", Kind::Int},
            {"prizeInterval", Kind::Int},
            {"minimumRateUsStars", Kind::Int},
            {"generalDBVersion", Kind::Int},
            {"notificationForgotSpinTimer", Kind::Int},
            {"championsQuizQuestionsAmount", Kind::Int},
            {"championsQuizExtraQuestionsAmount", Kind::Int},
            {"championsQuizExtraQuestionsPrice", Kind::Int},
            {"notificationTimeoutEnd", Kind::Number},
            {"notificationTimeoutStart", Kind::Number},
            {"ipLink", Kind::Text},
            {"androidDeveloperPage", Kind::Text},
            {"timerURL", Kind::Text},
            {"share_link", Kind::Text},
            {"imageBaseUrl", Kind::Text},
            {"leaderboardGoldNames", Kind::Text},
        };
        // A missing field and a field of the wrong type give different messages, and the loop goes
        // on, so one run lists all the bad fields of the table.
        for (const auto& [name, kind] : kFields) {
            const auto it = doc.find(name);
            if (it == doc.end()) {
                Add(file, name, "missing: the game reads every settings field without a default");
                continue;
            }
            const bool ok = (kind == Kind::Bool && it->is_boolean()) ||
                            (kind == Kind::Int && JsonFields::Int(doc, name).has_value()) ||
                            (kind == Kind::Number && it->is_number()) || (kind == Kind::Text && it->is_string()) ||
                            (kind == Kind::Object && it->is_object());
            if (!ok) Add(file, name, "has the wrong type: " + it->dump());
        }
        if (doc.contains("dbInfo")) Add(file, "dbInfo", "belongs in dbInfo.json; the build adds it");
        if (doc.contains("ourGames") && !doc["ourGames"].is_object()) Add(file, "ourGames", "must be an object");
        // An absent or wrongly typed value yields nothing here and was reported by the loop above,
        // so it does not get a second message. The checks below follow the same pattern.
        if (const auto refill = JsonFields::Int(doc, "minToHeartsRefill"); refill && *refill < 1) {
            Add(file, "minToHeartsRefill", "must be at least 1 minute");
        }
        // The name is appended as it stands, so a base ending in "pics" would turn "a.png" into
        // "picsa.png".
        if (const auto base = JsonFields::String(doc, "imageBaseUrl"); base && (base->empty() || base->back() != '/')) {
            Add(file, "imageBaseUrl", "must end in \"/\": picture names are appended to it");
        }
        if (doc.contains("prizeAmount") && doc["prizeAmount"].is_object()) {
            const auto& prize = doc["prizeAmount"];
            const auto low = JsonFields::Int(prize, "min");
            const auto high = JsonFields::Int(prize, "max");
            if (!low || !high) {
                // Equal bounds are accepted: min 5 with max 5 is a fixed prize, while min 6 with
                // max 5 is reported.
                Add(file, "prizeAmount", "needs whole numbers \"min\" and \"max\"");
            } else if (*low > *high) {
                Add(file, "prizeAmount", "\"min\" is above \"max\"");
            }
        }
        if (doc.contains("socialLinks") && doc["socialLinks"].is_object()) {
            for (const auto& [network, link] : doc["socialLinks"].items()) {
                if (!link.is_string()) Add(file, "socialLinks", "link of \"" + network + "\" must be text");
            }
        }
    }

    void CheckDbInfo() {
        const auto& info = catalogue.dbInfo;
        const std::string file = Catalogue::kDbInfoFile;
        if (info.is_null()) return;
        if (!info.is_array()) {
            Add(file, "", "must be an array of {\"code\", \"version\"}");
            return;
        }
        std::set<std::string> codes;
        for (const auto& element : info) {
            const auto code = JsonFields::String(element, "code");
            const auto version = JsonFields::Int(element, "version");
            if (!code || !version) {
                // Without a usable code there is nothing to name the entry by, so the whole
                // element is printed. It also stays out of the set of codes, so a broken
                // "data_worldwide" entry counts as absent below.
                Add(file, element.dump(), "needs a text \"code\" and a whole \"version\"");
                continue;
            }
            // A duplicate is reported but its version is still checked, so one entry can give two
            // problems.
            if (!codes.insert(*code).second) Add(file, *code, "duplicate database code");
            if (*version < 1) Add(file, *code, "version must be at least 1: a fresh device holds version 0");
        }
        if (!codes.count("data_worldwide")) Add(file, "", "has no entry for \"data_worldwide\"");
    }

    void CheckNames() {
        const auto& names = catalogue.names;
        const std::string file = Catalogue::kNamesFile;
        if (names.is_null()) return;
        for (const char* list : {"first_word", "second_word"}) {
            // The order of the tests matters: on a const object, operator[] needs the key to
            // exist, so the object and contains tests must come first. If the document is no
            // object at all, both lists are reported.
            if (!names.is_object() || !names.contains(list) || !names[list].is_array() || names[list].empty()) {
                Add(file, list, "must be a non-empty array of words");
                continue;
            }
            std::set<std::string> seen;
            for (const auto& word : names[list]) {
                // A word that is not text, or not valid UTF-8, becomes an empty optional and so
                // falls under the same message as a word with wrong characters.
                const auto text = word.is_string() ? Utf8::Decode(word.get<std::string>()) : std::nullopt;
                bool letters = text && !text->empty();
                if (letters) {
                    for (char32_t cp : *text) {
                        letters = letters && ((cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z'));
                    }
                }
                // Names are "first_second123": a word with a digit, a blank or an
                // underscore would blur that shape.
                if (!letters) Add(file, list, "entry " + word.dump() + " must be a word of letters A-Z");
                // The comparison is exact, so "Red" and "red" count as two words.
                if (word.is_string() && !seen.insert(word.get<std::string>()).second) {
                    Add(file, list, "duplicate word " + word.dump());
                }
            }
        }
    }

    // Prints the id as JSON, so a wrong type shows in the message: the number 7 gives level 7, the
    // text "7" keeps its quotes. It also works for a level that is no object, because it runs
    // before that is checked.
    static std::string LevelEntry(const Json& level) {
        return "level " + (level.is_object() && level.contains("id") ? level["id"].dump() : std::string("(no id)"));
    }

    // First pass: the level keys questions attach to.
    void CollectLevel(const Catalogue::LevelFile& file) {
        const auto& level = file.level;
        const auto num = JsonFields::Int(level, "levelNum");
        const auto topic = JsonFields::Int(level, "topicId");
        // A multimap keeps one entry per level, so that CheckLevel can see by the count that two
        // levels share a key. A level lacking either number is left out and is reported in the
        // second pass.
        if (num && topic) levelKeys.insert({{*num, *topic}, file.name});
    }

    // Returning true guarantees that JsonFields::Int has a value for this key, which is what lets
    // callers dereference it without another test. On false the problem is already recorded,
    // whether the field is missing or of the wrong type.
    bool RequireInt(const Json& object, const char* key, const std::string& file, const std::string& entry) {
        if (JsonFields::Int(object, key)) return true;
        Add(file, entry,
            object.is_object() && object.contains(key) ? std::string("\"") + key + "\" must be a whole number"
                                                       : std::string("missing \"") + key + "\"");
        return false;
    }

    // Used for levels and questions alike. Reports at most one problem: wrong type, missing, or a
    // name that PictureList refuses.
    void CheckPictureName(const Json& object, const std::string& file, const std::string& entry) {
        const auto image = JsonFields::String(object, "image");
        if (!image && JsonFields::Has(object, "image")) {
            Add(file, entry, "\"image\" must be a text");
        } else if (!image) {
            Add(file, entry, "missing picture: no \"image\" name");
        } else if (!PictureList::IsValidName(*image)) {
            Add(file, entry,
                "picture name \"" + *image + "\" must be a plain file name (A-Z a-z 0-9 _ - .) ending in .png");
        }
    }

    void CheckLevel(const Catalogue::LevelFile& file) {
        const auto& level = file.level;
        const std::string entry = LevelEntry(level);
        // Nothing below makes sense for a level that is no object, so this is the end for it; its
        // id, order and questions are not recorded.
        if (!level.is_object()) {
            Add(file.name, "", "must be a JSON object");
            return;
        }
        if (RequireInt(level, "id", file.name, entry)) {
            const int id = *JsonFields::Int(level, "id");
            // insert leaves an existing entry alone, so the map keeps the first file with this id
            // and the message can point to it. The other duplicate checks in this class work the
            // same way.
            if (const auto [it, fresh] = levelIds.insert({id, file.name}); !fresh) {
                Add(file.name, entry, "duplicate level id (also in " + it->second + ")");
            }
        }
        // The single & is deliberate: && would skip the second call when levelNum fails, and a
        // missing topicId would go unreported until the next run.
        const bool hasKey =
            RequireInt(level, "levelNum", file.name, entry) & RequireInt(level, "topicId", file.name, entry);
        if (hasKey) {
            const std::pair key{*JsonFields::Int(level, "levelNum"), *JsonFields::Int(level, "topicId")};
            // The clash is reported once per key, at the first level that has it: three levels
            // with levelNum 2 and topicId 1 give one problem, not three.
            if (levelKeys.count(key) > 1 && !reportedKeys.count(key)) {
                reportedKeys.insert(key);
                Add(file.name, entry,
                    "another level has the same levelNum " + std::to_string(key.first) + " and topicId " +
                        std::to_string(key.second) + ": questions would all attach to the first");
            }
        }
        if (RequireInt(level, "order", file.name, entry)) {
            const int order = *JsonFields::Int(level, "order");
            // Orders are compared across the whole catalogue, not within one topic or category.
            if (const auto [it, fresh] = orders.insert({order, file.name}); !fresh) {
                Add(file.name, entry, "same order as " + it->second + ": the game's sort would place them at random");
            }
        }
        if (RequireInt(level, "categoryId", file.name, entry)) {
            const int category = *JsonFields::Int(level, "categoryId");
            if (category < 1 || category > 12) Add(file.name, entry, "unknown category " + std::to_string(category));
        }
        CheckPictureName(level, file.name, entry);
        for (const char* flag : {"isVIP", "isSpecialLevel"}) {
            if (!JsonFields::Bool(level, flag))
                Add(file.name, entry, std::string("\"") + flag + "\" must be true or false");
        }
        // The field is optional; only a version that is present has to be well formed.
        if (level.contains("minVersion")) {
            const auto version = JsonFields::String(level, "minVersion");
            if (!version || !IsVersion(*version)) {
                Add(file.name, entry, "minVersion must be two to four dotted numbers, such as 1.0.0");
            }
        }
        if (level.contains("title_lang")) CheckTitles(level["title_lang"], file.name, entry);

        const auto questions = level.find("questions");
        if (questions == level.end() || !questions->is_array()) {
            Add(file.name, entry, "missing \"questions\" array");
            return;
        }
        if (questions->empty()) Add(file.name, entry, "has no questions: the game drops the level");
        // The level map shows a highlight level by animating its first question's sheet.
        if (JsonFields::Int(level, "categoryId") == kHighlight && !questions->empty() &&
            JsonFields::Int(questions->front(), "categoryId") != kHighlight) {
            Add(file.name, entry,
                "is a highlight level, so its first question must be a highlight: the level map plays its sheet");
        }
        // The level is passed along because a question that gives no level key of its own takes
        // its level's.
        for (const auto& question : *questions) CheckQuestion(question, level, file.name);
    }

    void CheckTitles(const Json& titles, const std::string& file, const std::string& entry) {
        if (!titles.is_object()) {
            Add(file, entry, "title_lang must map language codes to titles");
            return;
        }
        if (!titles.contains("en"))
            Add(file, entry, "title_lang has no \"en\" title, which other languages fall back to");
        for (const auto& [code, title] : titles.items()) {
            // Code and text are tested separately, so an unknown code with an empty title gives
            // two problems.
            if (!kTitleLanguages.count(code)) Add(file, entry, "title_lang has unknown language code \"" + code + "\"");
            if (!title.is_string() || title.get<std::string>().empty()) {
                Add(file, entry, "title_lang \"" + code + "\" must be a non-empty text");
            }
        }
    }

    void CheckQuestion(const Json& question, const Json& level, const std::string& file) {
        const std::string entry = PictureList::EntryOf(question);
        if (!question.is_object()) {
            Add(file, "", "a question must be a JSON object");
            return;
        }
        if (RequireInt(question, "id", file, entry)) {
            const int id = *JsonFields::Int(question, "id");
            // Question ids must be unique over all level files, so the map is shared by the whole
            // run and not reset per level.
            if (const auto [it, fresh] = questionIds.insert({id, file}); !fresh) {
                Add(file, entry, "duplicate question id (also in " + it->second + ")");
            }
        }
        // A question belongs to its level unless it names another level key.
        const auto num = JsonFields::Int(question, "levelNum").has_value() ? JsonFields::Int(question, "levelNum")
                                                                           : JsonFields::Int(level, "levelNum");
        // The two halves fall back separately: a question that names just topicId 4 inside a level
        // with levelNum 2 and topicId 1 is looked up as 2 and 4.
        const auto topic = JsonFields::Int(question, "topicId").has_value() ? JsonFields::Int(question, "topicId")
                                                                            : JsonFields::Int(level, "topicId");
        // Tested before the lookup because the fallback hides a wrong type: a levelNum given as
        // text would silently be replaced by the level's own number and could match.
        if ((question.contains("levelNum") && !JsonFields::Int(question, "levelNum")) ||
            (question.contains("topicId") && !JsonFields::Int(question, "topicId"))) {
            Add(file, entry, "levelNum and topicId must be whole numbers");
        } else if (num && topic && !levelKeys.count({*num, *topic})) {
            Add(file, entry,
                "levelNum " + std::to_string(*num) + " and topicId " + std::to_string(*topic) +
                    " match no level: the game skips the question");
        }

        // Zero stands for no usable category. It matches none of the category rules below, so a
        // bad categoryId does not set off further messages about sheets or persons. A missing
        // categoryId is reported as unknown category 0.
        int category = 0;
        if (question.contains("categoryId") && !JsonFields::Int(question, "categoryId")) {
            Add(file, entry, "categoryId must be a whole number");
        } else {
            category = JsonFields::Int(question, "categoryId").value_or(0);
            if (category < 1 || category > 12) Add(file, entry, "unknown category " + std::to_string(category));
        }

        // An unknown keyboard is reported and the answer is then still checked, against "en".
        std::string keyboard = "en";
        if (question.contains("keyboard")) {
            const auto given = JsonFields::String(question, "keyboard");
            if (!given || !KeyboardPools::IsKnown(*given)) {
                Add(file, entry, "unknown keyboard " + question["keyboard"].dump());
            } else {
                keyboard = *given;
            }
        }

        const auto answer = JsonFields::String(question, "answerTxt");
        if (!answer) {
            Add(file, entry, question.contains("answerTxt") ? "\"answerTxt\" must be a text" : "missing \"answerTxt\"");
        } else {
            CheckAnswer(*answer, keyboard, file, entry);
        }
        CheckPictureName(question, file, entry);
        if (answer) CheckAnswerIsNew(*answer, file, entry);
        // Two questions showing one picture cannot both be answered from it.
        if (const auto image = JsonFields::String(question, "image")) {
            // The value holds file and entry together, because the earlier question may sit in the
            // same file and the file name alone would not find it.
            if (const auto [it, fresh] = questionImages.insert({*image, file + ": " + entry}); !fresh) {
                Add(file, entry, "shows the same picture \"" + *image + "\" as " + it->second);
            }
        }
        CheckSheet(question, category, file, entry);
        if (category == 1 || category == 2) CheckPerson(question, file, entry);
        // An art that is missing or no object is replaced by an empty one, so a portrait question
        // without art is told which looks it lacks.
        const Json art = question.contains("art") && question["art"].is_object() ? question["art"] : Json::object();
        if (IsPortrait(art, category)) CheckPortrait(art, file, entry);
    }

    // The art build draws these kinds as a person (see the art generator's Portrait).
    static bool IsPortrait(const Json& art, int category) {
        static const std::set<std::string> kinds = {"player", "legend", "coach", "retro"};
        // A kind given in art decides alone, in both directions: a question of category 1 with a
        // kind outside the list is no portrait, and one of category 5 with kind "coach" is. The
        // category counts only when there is no kind.
        if (const auto kind = JsonFields::String(art, "kind")) return kinds.count(*kind) > 0;
        return category == 1 || category == 2 || category == 3 || category == 10;
    }

    // A face is recognised by what the catalogue says of it; a drawing left to
    // chance shows someone else. A card under a flag is a national-team shirt,
    // so its number must be the one worn for the nation.
    void CheckPortrait(const Json& art, const std::string& file, const std::string& entry) {
        for (const char* key : {"hair", "hairColor", "skin"}) {
            if (!JsonFields::String(art, key)) {
                Add(file, entry,
                    std::string("a person is drawn from their looks: art.") + key +
                        " is missing (hair, hairColor, skin and beard are needed)");
            }
        }
        if (!JsonFields::Bool(art, "beard")) {
            Add(file, entry, "a person is drawn from their looks: art.beard must be true or false");
        }
        if (art.contains("glasses") && !JsonFields::Bool(art, "glasses")) {
            Add(file, entry, "art.glasses must be true or false");
        }
        // Number 0 and no number mean the same, a shirt without one, and then numberKind is not
        // needed.
        if (JsonFields::Int(art, "number").value_or(0) == 0) return;
        const auto kind = JsonFields::String(art, "numberKind");
        if (!kind || (*kind != "national" && *kind != "club")) {
            // With a number, "national" passes with or without a flag, while "club" passes only
            // when the art has no flag.
            Add(file, entry, "a shirt number needs art.numberKind \"national\" or \"club\": say which shirt it is");
        } else if (*kind == "club" && JsonFields::String(art, "flag")) {
            Add(file, entry,
                "is a national-team card (it carries a flag) but its number " + art["number"].dump() +
                    " is a club number: give the number worn for the nation");
        }
    }

    // Checks that the keys around an answer do not give it away. The first loop wants each cleaned
    // letter to belong to the keyboard; the second looks closer at accented capitals. At most one
    // problem is reported per answer.
    void CheckAnswer(const std::string& answer, const std::string& keyboard, const std::string& file,
                     const std::string& entry) {
        const auto decoded = Utf8::Decode(answer);
        if (!decoded) {
            Add(file, entry, "answer is not valid UTF-8");
            return;
        }
        const auto cleaned = KeyboardPools::Clean(*decoded);
        if (cleaned.empty()) {
            Add(file, entry, "answer has no letters");
            return;
        }
        for (char32_t cp : cleaned) {
            if (KeyboardPools::IsLetterOf(keyboard, cp)) continue;
            // Reached only for a letter the keyboard does not have, so this choice affects the
            // wording and not whether the answer passes.
            if (IsLowerCaseLetter(cp)) {
                Add(file, entry,
                    "answer letter '" + Utf8::Encode(cp) +
                        "' is lower case: the game folds no case and its decoys are capitals");
            } else {
                Add(file, entry,
                    "the \"" + keyboard + "\" keyboard cannot supply decoys for '" + Utf8::Encode(cp) +
                        "': its pool holds no letter of that kind, so the keys would give the answer away");
            }
            return;
        }
        // On a Latin keyboard an accented capital must be one the pool also
        // deals out as a decoy, or its key alone would mark it as part of the answer.
        if (keyboard == "ru" || keyboard == "he" || keyboard == "ar" || keyboard == "jp") return;
        const auto& pool = KeyboardPools::Pool(keyboard);
        for (char32_t cp : cleaned) {
            // A to Z are skipped without a lookup. "É" is 0xC9, above "Z" at 0x5A, so it has to be
            // found in the pool itself.
            if (cp > U'Z' && pool.find(cp) == std::u32string::npos) {
                Add(file, entry,
                    "the \"" + keyboard + "\" keyboard cannot supply decoys like '" + Utf8::Encode(cp) +
                        "': its pool lacks that letter, so the key would give itself away");
                return;
            }
        }
    }

    // Two questions with one answer make the second a free solve, and a player
    // cannot tell which picture was meant.
    void CheckAnswerIsNew(const std::string& answer, const std::string& file, const std::string& entry) {
        const auto decoded = Utf8::Decode(answer);
        // CheckAnswer has already reported an undecodable or empty answer. Leaving such answers
        // out also keeps two empty ones from being called duplicates of each other.
        if (!decoded) return;
        const auto cleaned = Utf8::Encode(KeyboardPools::Clean(*decoded));
        if (cleaned.empty()) return;
        // The key is the cleaned text, so two answers that differ as written but clean to the same
        // letters still clash.
        if (const auto [it, fresh] = answers.insert({cleaned, file + ": " + entry}); !fresh) {
            Add(file, entry, "has the same answer as " + it->second + ": every answer must be unique");
        }
    }

    void CheckSheet(const Json& question, int category, const std::string& file, const std::string& entry) {
        if (category != kHighlight) return;
        // The defaults of 0 also stand in for values of a wrong type, so the loop below has to
        // reject those before the numbers are used. Missing rows stay 0 and are reported as such.
        const auto rows = JsonFields::Int(question, "rows").value_or(0);
        const auto extra = JsonFields::Int(question, "extraFrames").value_or(0);
        const auto frame = JsonFields::Int(question, "frame").value_or(0);
        for (const char* key : {"rows", "extraFrames", "frame"}) {
            if (question.contains(key) && !JsonFields::Int(question, key)) {
                Add(file, entry, std::string("\"") + key + "\" must be a whole number");
                return;
            }
        }
        if (rows < 1) {
            Add(file, entry, "a highlight needs rows of 10 frames: rows is " + std::to_string(rows));
            return;
        }
        // The range 0 to 9 together with at least one row keeps the frame count at 1 or more: 1
        // row with 9 extra frames leaves 1.
        if (extra < 0 || extra >= kSheetColumns) {
            Add(file, entry, "extraFrames " + std::to_string(extra) + " must leave part of the last row: 0 to 9");
            return;
        }
        // Frames count from 0. With 3 rows and extraFrames 4 there are 3 * 10 - 4 = 26, so frame
        // 25 is the last one allowed and 26 is reported.
        const int frames = rows * kSheetColumns - extra;
        if (frame < 0 || frame >= frames) {
            Add(file, entry,
                "frame " + std::to_string(frame) + " is outside the sheet's " + std::to_string(frames) +
                    " frames (rows " + std::to_string(rows) + ", extraFrames " + std::to_string(extra) + ")");
        }
    }

    void CheckPerson(const Json& question, const std::string& file, const std::string& entry) {
        const auto nation = JsonFields::String(question, "nation");
        if (!nation || nation->empty()) {
            Add(file, entry, "a player or legend needs a nation: its flag is shown under the picture");
        } else if (!IsSafeNation(*nation)) {
            // A nation refused here does not enter nationFlags, so CheckFlagFiles builds its paths
            // from names that passed IsSafeNation.
            Add(file, entry, "nation \"" + *nation + "\" cannot name a flag picture");
        } else {
            const Json art = question.contains("art") ? question["art"] : Json::object();
            const auto flag = JsonFields::String(art, "flag");
            if (!flag || flag->empty()) {
                // The first question that names a nation fixes its flag; later ones must give the
                // same text. A nation without a flag is not recorded, so no flag file is looked
                // for on its account.
                Add(file, entry, "nation \"" + *nation + "\" has no art.flag, so no flag picture can be drawn for it");
            } else if (const auto [it, fresh] = nationFlags.insert({*nation, {*flag, file}});
                       !fresh && it->second.first != *flag) {
                Add(file, entry,
                    "nation \"" + *nation + "\" has flag \"" + *flag + "\" here but \"" + it->second.first + "\" in " +
                        it->second.second + ": one nation has one flag picture");
            }
        }
        const auto position = JsonFields::String(question, "position");
        if (!position || position->empty()) Add(file, entry, "a player or legend needs a position");
    }

    void CheckPictureFiles() {
        std::set<std::string> seen;
        for (const auto& picture : PictureList::Of(catalogue)) {
            // A name used several times is read from disk once, and a problem is put on its first
            // use. Names that fail the rule are skipped before any path is built from them.
            if (!PictureList::IsValidName(picture.name) || !seen.insert(picture.name).second) continue;
            const auto path = *options.images / PictureList::FileName(picture.name);
            const auto bytes = FileStore::ReadAll(path);
            if (!bytes) {
                Add(picture.file, picture.entry, "missing picture " + path.string());
                continue;
            }
            // For a sheet, the size must divide evenly: 1280 x 384 with 3 rows cuts into cells of
            // 128 x 128, while a width of 1285 leaves 5 pixels over. The test for sheetRows above
            // 0 comes first and keeps the modulo from dividing by zero.
            const auto png = PngInfo::Read(*bytes);
            if (!png) {
                Add(picture.file, picture.entry, "picture " + path.string() + " is not a PNG");
            } else if (picture.sheetRows > 0 && (png->width % kSheetColumns != 0 ||
                                                 png->height % static_cast<std::uint32_t>(picture.sheetRows) != 0)) {
                Add(picture.file, picture.entry,
                    "sprite sheet " + path.string() + " (" + std::to_string(png->width) + " x " +
                        std::to_string(png->height) + ") does not cut into 10 columns and " +
                        std::to_string(picture.sheetRows) + " rows of whole cells");
            }
        }
    }

    // The game loads "FootballFlags/<nation>" for every player and legend.
    void CheckFlagFiles() {
        // The map has one entry per nation, so each flag file is read once, and a problem is put
        // on the level file that first named the nation.
        for (const auto& [nation, flag] : nationFlags) {
            const auto path = *options.footballFlags / (nation + ".png");
            const auto bytes = FileStore::ReadAll(path);
            // A file that cannot be read and one that is no PNG get the same message.
            if (!bytes || !PngInfo::Read(*bytes)) {
                Add(flag.second, "nation " + nation, "missing flag picture " + path.string());
            }
        }
    }

    // Both references must outlive the checker, which copies neither the catalogue nor the
    // options.
    const Catalogue& catalogue;
    const CatalogueCheck::Options& options;
    std::vector<Problem> problems;
    // levelNum and topicId, mapped to the level's file name.
    std::multimap<std::pair<int, int>, std::string> levelKeys;
    std::set<std::pair<int, int>> reportedKeys;
    std::map<int, std::string> levelIds;
    std::map<int, std::string> orders;
    std::map<int, std::string> questionIds;
    std::map<std::string, std::string> questionImages;
    // Cleaned answer, mapped to the file and entry that used it first.
    std::map<std::string, std::string> answers;
    // Nation, mapped to its flag and the file that first gave it.
    std::map<std::string, std::pair<std::string, std::string>> nationFlags;
};

}  // namespace

// The checker lives just for this expression, so its references to the arguments stay valid
// throughout. Problems come in the order of the checks, with levels in catalogue order, and an
// empty list means that no check objected.
std::vector<Problem> CatalogueCheck::Run(const Catalogue& catalogue, const Options& options) {
    return Checker(catalogue, options).Run();
}

}  // namespace studio
