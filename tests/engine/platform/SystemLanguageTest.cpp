/*
 * Checks which language code comes out of the locale variables, reading them from a table so the
 * machine's own environment has no influence.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/SystemLanguage.h"

namespace {

struct LanguageCase {
    // The transparent comparator allows lookups by string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> environment;
    std::string expected;
};

// The order is LC_ALL, LC_MESSAGES, LANG, LANGUAGE, and the first non-empty one decides alone:
// with LC_ALL set to "C" the answer is "en" even though LANG says Italian. Likewise ":id" gives
// "en", as its first entry is empty.
const LanguageCase kCases[] = {
    {{}, "en"},
    {{{"LANG", "pt_BR.UTF-8"}}, "pt"},
    {{{"LANG", "de"}}, "de"},
    {{{"LANG", "HE_IL"}}, "he"},
    {{{"LANG", "sr_RS@latin"}}, "sr"},
    {{{"LANG", "nl_NL.UTF-8"}}, "nl"},  // outside the game's table: the game maps it
    {{{"LANG", "C"}}, "en"},
    {{{"LANG", "POSIX"}}, "en"},
    {{{"LANG", "C.UTF-8"}}, "en"},
    {{{"LANG", "ast_ES.UTF-8"}}, "en"},  // not a two-letter code
    {{{"LANG", "1234"}}, "en"},
    {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}}, "ru"},
    {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "it_IT"}}, "fr"},
    {{{"LC_ALL", "C"}, {"LANG", "it_IT"}}, "en"},
    {{{"LC_ALL", ""}, {"LANG", "ja_JP.UTF-8"}}, "ja"},  // empty counts as unset
    {{{"LANGUAGE", "ar:en"}}, "ar"},
    {{{"LANG", "pl_PL"}, {"LANGUAGE", "ar:en"}}, "pl"},
    {{{"LANGUAGE", ":id"}}, "en"},
};

TEST(SystemLanguage, TakesTheFirstSetLocaleVariable) {
    for (const auto& c : kCases) {
        std::string described;
        // Spells out the row's variables so that a failure shows which case it was.
        for (const auto& [name, value] : c.environment) described += name + "=" + value + " ";
        EXPECT_EQ(engine::SystemLanguage(engine::EnvironmentFromTable(c.environment)), c.expected) << described;
    }
}

}  // namespace
