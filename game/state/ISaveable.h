#pragma once

#include <string>

#include "game/state/SaveValue.h"

namespace game {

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
