/*
 * Supplies a world's atmosphere settings and turns its fog fields into a blend amount for a
 * distance.
 */
#include "engine/render/render_settings.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

void RenderSettings::describe(TypeBuilder<RenderSettings>& type) {
    type.field("ambientColor", &RenderSettings::ambientColor)
        .field("fog", &RenderSettings::fog)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd);
}

RenderSettings& RenderSettings::of(World& world) {
    // Inactive or disabled settings are passed over, so a scene holding only those gets a new
    // object with defaults.
    for (RenderSettings* s : world.findComponents<RenderSettings>())
        if (s->isActiveAndEnabled()) return *s;
    return world.createObject("Render Settings").addComponent<RenderSettings>();
}

float RenderSettings::fogAmount(float distance) const {
    if (!fog) return 0.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range becomes a hard step at fogEnd, which avoids dividing by
            // zero. With 0 to 300, distance 75 gives 0.25.
            return fogEnd <= fogStart ? (distance >= fogEnd ? 1.0f : 0.0f)
                                      : clamp01((distance - fogStart) / (fogEnd - fogStart));
        case FogMode::Exponential:
            return clamp01(1.0f - std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            // At density 0.01, distance 10 gives about 0.01 here against 0.095 for Exponential, so
            // near things stay clearer.
            const float x = fogDensity * distance;
            return clamp01(1.0f - std::exp(-x * x));
        }
    }
    return 0.0f;
}

}  // namespace engine
