/*
 * Fills an input field with a random name made from two packaged word lists.
 * GenerateRandomNamePopUp answers at once when the lists are held; otherwise it starts
 * InitUserNames, which loads them a frame later and then fills the field. The shared userData is
 * set only after reading, parsing and checking have all succeeded, so a failed load leaves the
 * field alone and the next request tries again.
 */
#include "game/startup/UserNamesData.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/startup/PackagedResources.h"
#include "game/state/OutsideJson.h"

namespace game {

std::optional<UserData> UserNamesData::userData;

namespace {

// One bad entry rejects the whole list. A returned list therefore has at least one word, which
// GetRandomName relies on when it draws an index below the size.
std::optional<std::vector<std::string>> WordList(const nlohmann::json& resource, const char* key) {
    const auto found = resource.find(key);
    if (found == resource.end() || !found->is_array() || found->empty()) {
        engine::Log::Error(std::string("the names resource has no list '") + key + "'");
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (const auto& word : *found) {
        if (!word.is_string() || word.get_ref<const std::string&>().empty()) {
            engine::Log::Error(std::string("the names list '") + key + "' holds an entry that is not a word");
            return std::nullopt;
        }
        words.push_back(word.get<std::string>());
    }
    return words;
}

// Changes A to Z only, whatever the locale; the bytes of other UTF-8 letters pass through as they
// are.
std::string Lower(const std::string& word) {
    std::string lower = word;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

std::optional<UserData> UserData::FromJson(const nlohmann::json& resource) {
    if (!resource.is_object()) {
        engine::Log::Error("the names resource is not a map");
        return std::nullopt;
    }
    auto first = WordList(resource, "first_word");
    auto second = WordList(resource, "second_word");
    // Tested only after both lists are read, so one attempt logs the errors of both.
    if (!first || !second) return std::nullopt;
    return UserData{std::move(*first), std::move(*second)};
}

bool UserNamesData::LoadUserNames() {
    const auto text = PackagedResources::ReadText("names");
    const auto resource = text ? OutsideJson::Parse(*text, "the names resource") : std::nullopt;
    auto loaded = resource ? UserData::FromJson(*resource) : std::nullopt;
    if (!loaded) return false;
    userData = std::move(loaded);
    return true;
}

std::string UserNamesData::GetRandomName(engine::Random& random) {
    if (!userData) return {};
    std::string name = Lower(userData->first_word[random.NextBelow(userData->first_word.size())]) + "_" +
                       Lower(userData->second_word[random.NextBelow(userData->second_word.size())]);
    // Digits are appended one at a time, so leading zeros stay: 0, 7, 3 gives "073".
    for (int digit = 0; digit < 3; ++digit) name += static_cast<char>('0' + random.Range(0, 10));
    return name;
}

engine::Routine UserNamesData::InitUserNames(engine::InputField& text) {
    // The resource is read off the frame of the tap, as an engine loads resources.
    co_await engine::NextFrame();
    if (LoadUserNames()) text.SetText(GetRandomName());
}

void UserNamesData::GenerateRandomNamePopUp(engine::InputField& text) {
    if (userData) {
        text.SetText(GetRandomName());
        return;
    }
    // On the field's own node the load ends with the field, never after it.
    text.GetNode().StartRoutine(InitUserNames(text));
}

}  // namespace game
