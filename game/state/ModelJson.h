#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/state/HeartNotificationObject.h"
#include "game/state/LevelsDataBase.h"
#include "game/state/OurGamesObject.h"
#include "game/state/RetentionNotificationObject.h"

namespace game {

// The JSON form of the profile's lists: each record an object keyed by its field
// names in declaration order, absent values as null, boards as arrays of
// one-character strings (an empty tile is "\u0000"), enumerations as integers.
// Written by hand because the key order is part of the format and it is the
// hot path of every save.
std::string ToJsonText(const std::vector<LevelsDataBase>& list);
std::string ToJsonText(const std::vector<HeartNotificationObject>& list);
std::string ToJsonText(const std::vector<RetentionNotificationObject>& list);
std::string ToJsonText(const std::vector<OurGamesObject>& list);

// The same text escaped as the inside of a JSON string (no surrounding quotes):
// how the profile embeds its lists in the save file.
std::string ToEmbeddedJsonText(const std::vector<LevelsDataBase>& list);
std::string ToEmbeddedJsonText(const std::vector<HeartNotificationObject>& list);
std::string ToEmbeddedJsonText(const std::vector<RetentionNotificationObject>& list);
std::string ToEmbeddedJsonText(const std::vector<OurGamesObject>& list);
// The embedded text appended to `out`, for a writer building the whole file in one buffer.
void AppendEmbeddedJsonText(std::string& out, const std::vector<LevelsDataBase>& list);
void AppendEmbeddedJsonText(std::string& out, const std::vector<HeartNotificationObject>& list);
void AppendEmbeddedJsonText(std::string& out, const std::vector<RetentionNotificationObject>& list);
void AppendEmbeddedJsonText(std::string& out, const std::vector<OurGamesObject>& list);

// Reads a list back from its JSON text. A key that is missing or null keeps the default of a fresh
// record. False when a value cannot be converted to its field's type, with the
// place and reason in `error`; `list` is then left as it was. A string with 64
// bytes of spare capacity is read in place, without a copy.
bool FromJsonText(const std::string& text, std::vector<LevelsDataBase>& list, std::string& error);
bool FromJsonText(const std::string& text, std::vector<HeartNotificationObject>& list, std::string& error);
bool FromJsonText(const std::string& text, std::vector<RetentionNotificationObject>& list, std::string& error);
bool FromJsonText(const std::string& text, std::vector<OurGamesObject>& list, std::string& error);

}  // namespace game
