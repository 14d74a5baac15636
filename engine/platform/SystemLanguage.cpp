/*
 * Walks the locale variables in order of precedence and reduces the first one set to a language
 * code. A set value that cannot be read gives the default; the next variable is not tried.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <string_view>

namespace engine {
namespace {

constexpr const char* kDefaultLanguage = "en";

}  // namespace

std::optional<std::string> LanguageOfLocale(std::string_view locale) {
    // Checked first because the length test below would refuse "C".
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("POSIX.")) {
        return std::string(kDefaultLanguage);
    }
    std::string code;
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // The cast matters: isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() != 2) return std::nullopt;
    return code;
}

std::string SystemLanguage(const EnvironmentLookup& environment) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = environment(variable)) {
            return LanguageOfLocale(*value).value_or(kDefaultLanguage);
        }
    }
    if (const auto value = environment("LANGUAGE")) {
        const std::string_view list(*value);
        // "pt_BR:en" is cut to "pt_BR"; without a colon the whole value is used.
        return LanguageOfLocale(list.substr(0, list.find(':'))).value_or(kDefaultLanguage);
    }
    return kDefaultLanguage;
}

}  // namespace engine
