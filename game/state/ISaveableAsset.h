#pragma once

namespace game {

// Marks a record class that has a static InitAsset(): reading its own Instance,
// so that the start of the save store creates and loads it.
class ISaveableAsset {
protected:
    ~ISaveableAsset() = default;
};

}  // namespace game
