#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace engine {

// The user's interface language as a two-letter lower-case code ("pt" for pt_BR.UTF-8).
// The first set variable of LC_ALL, LC_MESSAGES, LANG and LANGUAGE (its first entry)
// decides; "C", "POSIX", nothing set or anything that does not start with a two-letter
// code gives "en".
std::string SystemLanguage(const EnvironmentLookup& environment);

// The language of one locale name ("pt_BR.UTF-8" -> "pt", "C" -> "en"); nothing when
// it does not start with a two-letter code.
std::optional<std::string> LanguageOfLocale(std::string_view locale);

}  // namespace engine
