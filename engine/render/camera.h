#pragma once
// A camera: what part of the world is drawn, through which lens, in which order.
// Screen points are pixels with the origin at the top left, like input and the 2D overlays.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace engine {

enum class CameraClear : std::uint8_t { Color, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<std::string_view, CameraClear> values[] = {
        {"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}, {"Nothing", CameraClear::Nothing}};
};

struct CameraRay {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: layer n is drawn
    float depth = 0.0f;                       // lower depths draw first
    CameraClear clear = CameraClear::Color;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    static void describe(TypeBuilder<Camera>& type);

    // The camera game code means by "the main camera": the first active one tagged "MainCamera",
    // else one named "Main Camera", else the active camera with the lowest depth.
    static Camera* main(const World& world);

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    float aspect() const;

    // x, y in screen pixels (top left origin); z is the distance in front of the camera
    // along its forward axis (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // From the near plane through the screen point.
    CameraRay screenPointToRay(Vec2 screen) const;

    // World to the camera's own frame (left-handed, +Z forward).
    Mat4 viewMatrix() const;
    // World to GL clip space (right-handed, -Z forward, depth -1..1), for the drawing back end.
    Mat4 clipFromWorld() const;
};

}  // namespace engine
