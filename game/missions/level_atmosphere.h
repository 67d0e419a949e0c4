#pragma once
// The look of a mission's place, carried by its level: sky, ambient light, fog and sun. Laid over
// the mission scene's atmosphere, sun and cameras when the level is placed, so one scene of each
// kind serves every level of that kind.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace game {

class LevelAtmosphere : public engine::Component {
public:
    engine::Color skyColor{0.45f, 0.55f, 0.65f, 1.0f};
    engine::Color ambientColor{0.3f, 0.3f, 0.33f, 1.0f};
    bool fog = true;
    engine::Color fogColor{0.45f, 0.55f, 0.65f, 1.0f};
    float fogDensity = 0.015f;
    engine::Color sunColor{1.0f, 1.0f, 1.0f, 1.0f};
    float sunIntensity = 1.0f;
    engine::Vec3 sunRotation{50.0f, -30.0f, 0.0f};  // degrees

    void onCreate() override;

    static void describe(engine::TypeBuilder<LevelAtmosphere>& type);
};

}  // namespace game
