#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/state/SaveValue.h"

namespace game::Utilities {

// The save files' own JSON writer. Keys keep the order of the dictionary; no
// spaces or line breaks. Strings are escaped (quote, backslash, control
// characters), so a user name can never break the file. With addQuoteEscapes the
// whole result is escaped once more, ready to sit inside another JSON string.
// Nothing when the value holds a null anywhere, with the reason in `error`.
std::optional<std::string> ConvertToJsonString(const SaveValue& data, bool addQuoteEscapes,
                                               std::string* error = nullptr);

// ConvertToJsonString without quote escapes, into `out`, whose content it
// replaces and whose capacity it keeps: a caller saving often reuses one buffer.
// False on a null, with the reason in `error`; `out` then holds a partial text.
bool ConvertToJsonStringInto(const SaveValue& data, std::string& out, std::string* error = nullptr);

// Appends `text` as the inside of a JSON string (no surrounding quotes).
void AppendJsonEscaped(std::string& out, std::string_view text);

// Base64 (standard alphabet, padded, one line) of the UTF-16 little-endian bytes of
// `inText`, which is UTF-8.
std::string EncryptData(std::string_view inText);
// The reverse; nothing when the input is not such a Base64 text.
std::optional<std::string> DecryptData(std::string_view inText);

}  // namespace game::Utilities
