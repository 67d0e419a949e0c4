#pragma once
// A light. Directional lights shine along their object's forward axis from infinitely far;
// point lights reach `range`; spot lights are cones of `spotAngle` degrees along forward.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"

namespace engine {

enum class LightType : std::uint8_t { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<std::string_view, LightType> values[] = {
        {"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}};
};

class Light : public Component {
public:
    LightType lightType = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  // full cone angle, degrees
    // Directional lights only: cast shadows over a square this many metres across around the view.
    bool shadows = false;
    float shadowDistance = 40.0f;

    static void describe(TypeBuilder<Light>& type);

    // The first active and enabled directional light (the sun), or null.
    static Light* firstActiveDirectional(const World& world);
    // How much of this light reaches a point, 0 to 1, before facing: range fall-off and the
    // spot cone. Directional lights reach everywhere.
    float reachAt(Vec3 point) const;
    // World to the GL clip space of this light's shadow map: an orthographic box shadowDistance
    // across, centred on `focus`, looking along the light. Snapped to whole texels of a map
    // `mapSize` wide, so shadows do not crawl as the view moves.
    Mat4 shadowClipFromWorld(Vec3 focus, int mapSize) const;
};

}  // namespace engine
