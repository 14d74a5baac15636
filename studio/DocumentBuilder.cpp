/*
 * Flattens the catalogue into JSON documents. Build fills the placeholders in the general
 * settings, then splits the nested level files into two flat lists, one of levels and one of
 * questions, copying only the listed fields. Snapshot takes the finished Documents and nests the
 * settings and the database under one "General" object. The ordered JSON type keeps keys in
 * insertion order, so the order of the assignments here is the order in the output.
 */
#include "studio/DocumentBuilder.h"

namespace studio {
namespace {

using Json = nlohmann::ordered_json;

// Fields of the level and question maps, in the order the documents list them;
// anything else in a catalogue file (the `art` object, notes) stays behind.
constexpr const char* kLevelFields[] = {"id",    "levelNum",   "topicId", "order",          "categoryId",
                                        "image", "title_lang", "isVIP",   "isSpecialLevel", "minVersion"};
constexpr const char* kQuestionFields[] = {"id",     "answerTxt", "image", "keyboard",    "categoryId",
                                           "nation", "position",  "rows",  "extraFrames", "frame"};

// Falls back only when the key is absent; a key present with a null value returns that null.
Json FieldOr(const Json& object, const char* key, const Json& fallback) {
    const auto it = object.find(key);
    return it != object.end() ? *it : fallback;
}

void Substitute(Json& value, const DocumentBuilder::Settings& settings) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (const auto& [token, replacement] : {std::pair<std::string, std::string>{"${server}", settings.serverBase},
                                                 {"${country_key}", settings.countryKey}}) {
            // The search resumes after the inserted text, so a replacement that itself contains
            // the token cannot loop forever.
            for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + replacement.size())) {
                text.replace(at, token.size(), replacement);
            }
        }
        value = text;
    } else if (value.is_structured()) {
        // Recurses into array elements and object values; object keys are left as they are.
        for (auto& child : value) Substitute(child, settings);
    }
}

}  // namespace

// Lets a setting join its path directly after "${server}": "x" becomes "x/", "x/" stays, and an
// empty base becomes "/".
std::string DocumentBuilder::NormalisedBase(std::string base) {
    if (base.empty() || base.back() != '/') base += '/';
    return base;
}

DocumentBuilder::Documents DocumentBuilder::Build(const Catalogue& catalogue, const Settings& given) {
    Settings settings = given;
    settings.serverBase = NormalisedBase(settings.serverBase);

    Documents docs;
    docs.generalData = catalogue.generalData.is_object() ? catalogue.generalData : Json::object();
    Substitute(docs.generalData, settings);
    // Set after Substitute, so dbInfo replaces any entry of that name in the settings and its own
    // strings are not searched for placeholders.
    docs.generalData["dbInfo"] = catalogue.dbInfo.is_array() ? catalogue.dbInfo : Json::array();

    Json levels = Json::array();
    Json questions = Json::array();
    for (const auto& file : catalogue.levels) {
        const auto& level = file.level;
        if (!level.is_object()) continue;
        Json map = Json::object();
        for (const char* field : kLevelFields) {
            // A field the level lacks is left out of the map rather than written as null.
            if (const auto it = level.find(field); it != level.end()) map[field] = *it;
        }
        // Added before the questions are looked at, so a level without a question list still
        // appears.
        levels.push_back(std::move(map));
        const auto list = level.find("questions");
        if (list == level.end() || !list->is_array()) continue;
        for (const auto& question : *list) {
            if (!question.is_object()) continue;
            // The question map names its level by key; a question may name
            // another level's key, otherwise it takes its own level's.
            Json entry = Json::object();
            // Tries the question, then its level, then null, so both keys are present in each
            // entry. A question without topicId in a level whose topicId is 3 gets 3.
            entry["levelNum"] = FieldOr(question, "levelNum", FieldOr(level, "levelNum", nullptr));
            entry["topicId"] = FieldOr(question, "topicId", FieldOr(level, "topicId", nullptr));
            for (const char* field : kQuestionFields) {
                if (const auto it = question.find(field); it != question.end()) entry[field] = *it;
            }
            questions.push_back(std::move(entry));
        }
    }
    docs.database = Json::object();
    docs.database["levels"] = std::move(levels);
    docs.database["questions_list"] = std::move(questions);
    docs.names = catalogue.names.is_object() ? catalogue.names : Json::object();
    return docs;
}

nlohmann::ordered_json DocumentBuilder::Snapshot(const Documents& documents) {
    Json general = Json::object();
    general["generalData"] = documents.generalData;
    general[documents.databaseCode] = documents.database;
    Json snapshot = Json::object();
    snapshot["General"] = std::move(general);
    return snapshot;
}

}  // namespace studio
