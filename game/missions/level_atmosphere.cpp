/*
 * Copies the level's look into the world's render settings, its first active directional light and
 * the cameras that clear to a colour. It all happens once, at creation, so changing a field
 * afterwards does not alter the scene by itself.
 */
#include "game/missions/level_atmosphere.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace game {

void LevelAtmosphere::describe(engine::TypeBuilder<LevelAtmosphere>& t) {
    t.field("skyColor", &LevelAtmosphere::skyColor)
        .field("ambientColor", &LevelAtmosphere::ambientColor)
        .field("fog", &LevelAtmosphere::fog)
        .field("fogColor", &LevelAtmosphere::fogColor)
        .field("fogDensity", &LevelAtmosphere::fogDensity)
        .field("sunColor", &LevelAtmosphere::sunColor)
        .field("sunIntensity", &LevelAtmosphere::sunIntensity)
        .field("sunRotation", &LevelAtmosphere::sunRotation);
}

// A light or camera created after this has run keeps its own values.
void LevelAtmosphere::onCreate() {
    engine::RenderSettings& settings = engine::RenderSettings::of(world());
    settings.ambientColor = ambientColor;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogDensity = fogDensity;
    // Only the first active directional light is changed. Without one the three sun fields have no
    // effect, while ambient light, fog and sky are still applied.
    if (engine::Light* sun = engine::Light::firstActiveDirectional(world())) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
        sun->object().transform().setEulerAngles(sunRotation);
    }
    // Every camera that clears to a colour shows the sky; overlays that keep the depth are left.
    for (engine::Camera* camera : world().findComponents<engine::Camera>(true))
        if (camera->clear == engine::CameraClear::Color) camera->backgroundColor = skyColor;
}

}  // namespace game
