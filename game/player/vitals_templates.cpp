/*
 * Instantiates under the parent by the asset's name; an empty asset returns null before the world
 * is asked.
 */
#include "game/player/vitals_templates.h"

#include "engine/core/world.h"

namespace game {

engine::SceneObject* createFromTemplate(engine::World& world, const engine::Asset<engine::TemplateAsset>& asset,
                                        engine::SceneObject* parent) {
    if (asset.empty()) return nullptr;
    return world.instantiate(asset.name, parent);
}

}  // namespace game
