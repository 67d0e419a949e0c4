#pragma once
// Everything a run of the game holds: the world, its content, scene loading and the store.
#include <filesystem>
#include <memory>

#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/store/settings.h"

struct RuntimeOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path storeFile;  // empty: the default location
    std::uint64_t seed = 1;
};

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);

    engine::World& world() { return world_; }
    engine::ContentLibrary& content() { return content_; }
    engine::SceneManager& scenes() { return scenes_; }
    engine::SettingsStore& store() { return store_; }

private:
    engine::World world_;
    engine::ContentLibrary content_;
    engine::SceneManager scenes_;
    engine::SettingsStore store_;
    engine::UseSettingsStore useStore_{store_};  // the game reads and writes through settings()
};

// Registers every component type of the engine and the game, once.
void registerAllTypes();
