#pragma once
// Everything a run of the game holds: the world, its content, scene loading, the store and
// the engine services that join the frame.
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input_frame.h"
#include "engine/store/settings.h"
#include "engine/ui/ui_system.h"

struct RuntimeOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path storeFile;  // empty: the default location
    bool storeInMemory = false;       // tools that load levels without touching saved progress
    std::filesystem::path shippedNavCache{};  // meshes baked with the build; empty: none
    std::uint64_t seed = 1;
    bool soundDevice = false;  // headless runs keep the silent back end
};

// Where the build puts the navigation meshes it bakes: "navcache" beside the executable.
std::filesystem::path shippedNavCacheFolder(const std::filesystem::path& executable);

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();

    engine::World& world() { return world_; }
    engine::ContentLibrary& content() { return content_; }
    engine::SceneManager& scenes() { return scenes_; }
    engine::SettingsStore& store() { return store_; }
    // Filled by the platform or a script before each step, cleared after it.
    engine::InputFrame& input() { return input_; }
    engine::InputSystem& inputSystem() { return *inputSystem_; }
    // One frame of the given length: the input frame is consumed.
    void step(double seconds);

private:
    // Declared in the order they are made; services go before the world they serve.
    engine::World world_;
    engine::ContentLibrary content_;
    engine::SceneManager scenes_;
    engine::ContentTemplates templates_;
    engine::SettingsStore store_;
    engine::UseSettingsStore useStore_{store_};  // the game reads and writes through settings()
    engine::InputFrame input_;
    std::unique_ptr<engine::InputSystem> inputSystem_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::NavSystem> nav_;
};
