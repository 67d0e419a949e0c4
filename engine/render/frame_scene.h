#pragma once
// What one frame draws, gathered from the world without touching any graphics API: cameras
// in depth order, each with the renderers, particles, lines and marks it sees; the lights;
// the atmosphere; the screen effects; the overlays in order. The GL back end draws exactly this.
#include <span>
#include <vector>

#include "engine/math/mat4.h"

namespace engine {

class Camera;
class ColorCorrectionCurves;
class LineRenderer;
class Light;
class MeshRenderer;
class Overlay2D;
class ParticleSystem;
class RenderSettings;
class SurfaceMarks;
class World;

inline constexpr int kMaxLights = 8;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    Mat4 model;
    float distance = 0.0f;  // from the camera, for sorting blended items
};

struct CameraView {
    const Camera* camera = nullptr;
    std::vector<DrawItem> opaque;   // front to back
    std::vector<DrawItem> blended;  // back to front
    std::vector<const ParticleSystem*> particles;
    std::vector<const LineRenderer*> lines;
    std::vector<const SurfaceMarks*> marks;
};

struct FrameScene {
    std::vector<CameraView> views;        // lowest depth first
    std::vector<const Light*> lights;     // directional first, at most kMaxLights
    const RenderSettings* settings = nullptr;          // never null: defaults when the scene has none
    const ColorCorrectionCurves* correction = nullptr;  // an enabled one on a drawn camera, or null
    std::vector<Overlay2D*> overlays;     // lowest order first
    // The first directional light with shadows on, and what casts into its map: opaque renderers
    // whose shadow mode is On or ShadowsOnly, on any layer.
    const Light* shadowLight = nullptr;
    std::vector<DrawItem> shadowCasters;
};

// `extraOverlays` are drawn with the world's own overlay components (the frame-time counter, say).
FrameScene collectFrameScene(const World& world, std::span<Overlay2D* const> extraOverlays = {});

}  // namespace engine
