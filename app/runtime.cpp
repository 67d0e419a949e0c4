#include "app/runtime.h"

#include "engine/core/random.h"

#include "game/menus/register_menus.h"

Runtime::Runtime(const RuntimeOptions& options)
    : content_(options.contentRoot),
      scenes_(world_, content_),
      store_(engine::SettingsStore::open(options.storeFile.empty() ? engine::SettingsStore::defaultPath()
                                                                    : options.storeFile)) {
    registerAllTypes();
    // One seeded source for every random number: the same seed gives the same run.
    engine::globalRandom().reseed(options.seed);
}

void registerAllTypes() { game::registerMenuTypes(); }
