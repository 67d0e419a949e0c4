#pragma once
// Creating the player's scene-set templates (pain flash, level fade, death screen, heads-up
// pieces) through the world's template factory; without one, creation finds nothing and the
// step is skipped.

#include "engine/core/asset.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// An instance of the template under `parent` (a root when null), or null when the template is
// unset or cannot be made.
engine::SceneObject* createFromTemplate(engine::World& world, const engine::Asset<engine::TemplateAsset>& asset,
                                        engine::SceneObject* parent = nullptr);

}  // namespace game
