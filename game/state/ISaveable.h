#pragma once

#include <cstddef>
#include <string>

#include "game/state/SaveValue.h"

namespace game {

// How much of one saved copy a record took in: the values it converted, and whether it held every
// value of the record and each converted (a copy that loads only partly must not win over one
// that loads whole).
struct SaveLoadResult {
    std::size_t converted = 0;
    bool whole = true;
};

// A persistent record of the save store: it names its file and describes itself
// as a flat dictionary of values.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    // The file name without extension; fixed for the life of the record.
    virtual std::string SaveId() const = 0;
    virtual SaveDictionary Save() const = 0;
};

}  // namespace game
