#pragma once
// The saved-settings store the running game uses. The application installs its store at start;
// until then (and in tests that install none) a store kept in memory serves.
#include "engine/store/settings_store.h"

namespace engine {

SettingsStore& settings();

// Makes `store` the one settings() returns while this lives; the previous one comes back after.
class UseSettingsStore {
public:
    explicit UseSettingsStore(SettingsStore& store);
    ~UseSettingsStore();
    UseSettingsStore(const UseSettingsStore&) = delete;
    UseSettingsStore& operator=(const UseSettingsStore&) = delete;

private:
    SettingsStore* previous_;
};

}  // namespace engine
