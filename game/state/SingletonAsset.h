#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace game {

// A lazily created singleton. The first read of Instance() creates the one T
// (constructor defaults), runs its creation step (a persistent record loads
// itself there) and only then returns it. T names itself in `kAssetName`.
template <typename T>
class SingletonAsset {
public:
    static T& Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
            engine::Log::Debug(std::string("created ") + T::kAssetName);
            if constexpr (requires(T& t) { t.OnCreated(); }) instance->OnCreated();
        }
        return *instance;
    }

    static bool HasInstance() { return instance != nullptr; }

    // Drops the one instance, so the next Instance() creates and loads a fresh one:
    // for tests against a temporary folder, and for a restart of the store.
    static void ResetInstance() { instance.reset(); }

protected:
    SingletonAsset() = default;
    ~SingletonAsset() = default;

private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace game
