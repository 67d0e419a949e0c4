#include "app/runtime.h"

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_baker.h"
#include "game/player/player_bindings.h"
#include "game/menus/scene_list.h"

Runtime::Runtime(const RuntimeOptions& options)
    : content_(options.contentRoot),
      scenes_(world_, content_, game::sceneBuildList()),
      templates_(world_, content_),
      store_(options.storeInMemory ? engine::SettingsStore::inMemory()
                                   : engine::SettingsStore::open(options.storeFile.empty()
                                                                     ? engine::SettingsStore::defaultPath()
                                                                     : options.storeFile)) {
    registerAllTypes();
    // Before any level loads, so the first load of each finds its mesh baked.
    engine::NavMeshBaker::setShippedCacheFolder(options.shippedNavCache);
    // One seeded source for every random number: the same seed gives the same run.
    engine::globalRandom().reseed(options.seed);

    // Input first in the frame, then the interface's pointer events.
    inputSystem_ = std::make_unique<engine::InputSystem>(world_, input_, game::playerInputBindings());
    inputSystem_->touchControls().loadLayout(store_);
    physics_ = std::make_unique<engine::PhysicsWorld>(world_);
    ui_ = std::make_unique<engine::UiSystem>(&input_);
    world_.addSystem(*ui_);
    world_.addService(*ui_);  // the input asks it whether a click went to a control

    engine::AudioSettings audio;
    audio.backend = options.soundDevice ? engine::AudioBackendChoice::Device : engine::AudioBackendChoice::Silent;
    audio.soundFolder = content_.root() / "sounds";
    audio_ = std::make_unique<engine::AudioSystem>(world_, audio);
    nav_ = std::make_unique<engine::NavSystem>(world_);
    for (const auto& e : prepareContent(content_)) engine::logError(e.text());
}

std::filesystem::path shippedNavCacheFolder(const std::filesystem::path& executable) {
    std::error_code ec;
    // The running file itself, wherever the command was found from.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::weakly_canonical(executable, ec);
    return self.parent_path() / "navcache";
}

Runtime::~Runtime() {
    // Every object goes, kept ones too, while the services they use still stand.
    for (engine::SceneObject* root : world_.roots()) world_.destroy(*root);
    world_.removeDead();
    world_.removeService(*ui_);
    world_.removeSystem(*ui_);
}

void Runtime::step(double seconds) {
    world_.step(seconds);
    input_.clear();
}
