#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/state/ISaveable.h"
#include "game/state/SaveManager.h"
#include "game/state/SingletonAsset.h"

namespace game {

// Base of every persistent record: a lazy singleton that, once created, registers
// with the live save store and fills itself from its file.
template <typename T>
class SaveableManager : public SingletonAsset<T>, public ISaveable {
public:
    SaveableManager(const SaveableManager&) = delete;
    SaveableManager& operator=(const SaveableManager&) = delete;

    ~SaveableManager() override {
        if (auto* store = SaveManager::Instance()) store->Forget(*this);
    }

    // Overwrites each field whose key is present and not null; does nothing when
    // `exists` is false. Says how much of the copy it took in.
    virtual SaveLoadResult LoadSaveData(bool exists, const nlohmann::json& saveData) = 0;

    // The creation step: register with the live store and load.
    void OnCreated() {
        auto* store = SaveManager::Instance();
        if (!store) {
            engine::Log::Error("no save store is live; " + SaveId() + " keeps its defaults and is not saved");
            return;
        }
        const bool loaded = store->LoadInto(
            *this, [this](const nlohmann::json& copy) { return LoadSaveData(true, copy); },
            [](const nlohmann::json& copy) {
                // A fresh record to try a copy on: the live one must not take half of it.
                T trial;
                return static_cast<SaveableManager&>(trial).LoadSaveData(true, copy);
            });
        if (!loaded) LoadSaveData(false, nlohmann::json());
    }

    // The node's text value (numbers and booleans as their JSON text), or
    // `defaultValue` when the node is absent or null.
    static std::string GetData(const nlohmann::json* data, std::string defaultValue) {
        if (!data || data->is_null()) return defaultValue;
        if (data->is_string()) return data->get<std::string>();
        return data->dump();
    }

protected:
    SaveableManager() = default;
};

}  // namespace game
