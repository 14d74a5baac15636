/*
 * Turns a text key into a string ready for a widget. The current slot picks one of the key's
 * strings, any prefix, suffix or number is joined to it, and WithDirection then decides how the
 * whole is laid out. The paths that call FixRTLNumbers do so before that last step. The widget
 * overloads build the same LocalizedText and pass it to Show. The slot is read again at each step,
 * so it must not change halfway through a call.
 */
#include "game/services/Languagecontroller.h"

#include <algorithm>
#include <vector>

#include "engine/text/ArabicShaping.h"
#include "engine/ui/Text.h"
#include "game/services/ServicesProfile.h"

namespace game {

namespace {

// Space, colon, percent and comma are not listed, so they end a run and keep their place: in
// Hebrew "12:30" becomes "21:03".
constexpr std::string_view runCharacters =
    "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ?.()";

bool IsRunCharacter(char c) { return runCharacters.find(c) != std::string_view::npos; }

void AppendRun(std::string& out, std::string& run) {
    if (run.size() > 1) std::reverse(run.begin(), run.end());
    out += run;
    run.clear();
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::span<const Languagecontroller::Key> Languagecontroller::AllKeys() {
// Each key expands to its name as text and its address; the comma left after the last one is
// allowed in an initializer. The array is static, so the returned span stays valid.
#define BREVANTA_REGISTER_LANGUAGE_KEY(name) Key{#name, &name},
    static constexpr Key keys[] = {BREVANTA_LANGUAGE_KEYS(BREVANTA_REGISTER_LANGUAGE_KEY)};
#undef BREVANTA_REGISTER_LANGUAGE_KEY
    return keys;
}

std::string_view Languagecontroller::Text(const Translations& key) {
    // The index is not checked here, so the slot must lie in 0 to 11.
    return key[static_cast<std::size_t>(ServicesProfile::CurrentLanguage())];
}

LocalizedText Languagecontroller::Localize(const Translations& translate,
                                           std::string_view addOnText, std::string_view startText) {
    std::string text(startText);
    text += Text(translate);
    text += addOnText;
    return WithDirection(std::move(text));
}

LocalizedText Languagecontroller::LocalizeWithNumberMiddle(const Translations& translate,
                                                           std::string_view addOnText,
                                                           std::int32_t amount) {
    // The number goes in before the runs are fixed, so that in Hebrew 125 reaches the widget as
    // "521". Latin letters and digits in addOnText are reversed too.
    std::string text = Format(Text(translate), std::to_string(amount));
    text += addOnText;
    return WithDirection(FixRTLNumbers(text));
}

LocalizedText Languagecontroller::LocalizeSingleString(std::string_view translate) {
    return WithDirection(FixRTLNumbers(translate));
}

void Languagecontroller::Localize(engine::Text& text, const Translations& translate,
                                  std::string_view addOnText, std::string_view startText) {
    Show(text, Localize(translate, addOnText, startText));
}

void Languagecontroller::LocalizeWithNumberMiddle(engine::Text& text, const Translations& translate,
                                                  std::string_view addOnText, std::int32_t amount) {
    Show(text, LocalizeWithNumberMiddle(translate, addOnText, amount));
}

void Languagecontroller::LocalizeSingleString(engine::Text& text, std::string_view translate) {
    Show(text, LocalizeSingleString(translate));
}

void Languagecontroller::Show(engine::Text& text, const LocalizedText& localized) {
    text.SetRightToLeft(localized.rightToLeft);
    text.SetText(localized.text);
    if (localized.characterSpacing) text.SetCharacterSpacing(*localized.characterSpacing);
}

LocalizedText Languagecontroller::WithDirection(std::string text) {
    switch (ServicesProfile::CurrentLanguage()) {
        case HebrewSlot:
            // The widget lays Hebrew out itself; extra spacing would pull its letters apart.
            return {std::move(text), true, 0.0f};
        case ArabicSlot:
            // Arabic is shaped into display order instead, so the widget stays left to right.
            return {engine::ShapeArabic(text), false, std::nullopt};
        default:
            return {std::move(text), false, std::nullopt};
    }
}

// A second pass would undo the first, so a text must go through here only once.
std::string Languagecontroller::FixRTLNumbers(std::string_view rtl) {
    if (ServicesProfile::CurrentLanguage() != HebrewSlot) return std::string(rtl);
    std::string out;
    out.reserve(rtl.size());
    std::string run;
    // Byte by byte is enough: every run character is ASCII, and the bytes of any other
    // UTF-8 character are copied through in order.
    for (const char c : rtl) {
        if (IsRunCharacter(c)) {
            run += c;
            continue;
        }
        AppendRun(out, run);
        out += c;
    }
    // A run that reaches the end of the string has no following character to flush it.
    AppendRun(out, run);
    return out;
}

std::string Languagecontroller::ReverseString(std::string_view s) {
    // Reverse whole UTF-8 sequences, never their bytes, so the result stays valid text.
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    // The loop goes one past the last byte so that the final character is pushed too; the size
    // test comes first so that s[i] is not read there. An empty s skips the loop.
    for (std::size_t i = 1; i <= s.size(); ++i) {
        if (i == s.size() || !IsContinuationByte(s[i])) {
            characters.push_back(s.substr(start, i - start));
            start = i;
        }
    }
    std::string out;
    out.reserve(s.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) out += *it;
    return out;
}

std::string Languagecontroller::Format(std::string_view pattern, std::string_view argument) {
    static constexpr std::string_view placeholder = "{0}";
    std::string out;
    out.reserve(pattern.size() + argument.size());
    std::size_t from = 0;
    for (auto at = pattern.find(placeholder); at != std::string_view::npos;
         at = pattern.find(placeholder, from)) {
        out += pattern.substr(from, at - from);
        out += argument;
        // The search resumes behind the placeholder in the pattern, so a "{0}" inside the argument
        // is copied as it is and never expanded again.
        from = at + placeholder.size();
    }
    out += pattern.substr(from);
    return out;
}

}  // namespace game
