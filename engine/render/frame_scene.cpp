/*
 * Picks and orders what one frame draws. The world's active components are gathered once, each
 * camera's view is cut from those shared lists, and lights, shadow casters, settings and overlays
 * are added beside the views. The result holds plain pointers to components, so it must be used
 * before they are destroyed. The sorts are stable, which keeps ties in the order they were
 * gathered.
 */
#include "engine/render/frame_scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_effects.h"
#include "engine/render/surface_marks.h"

namespace engine {
namespace {

template <class T>
std::vector<const T*> drawable(const World& world) {
    std::vector<const T*> out;
    for (T* t : world.findComponents<T>())
        if (t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

template <class T>
std::vector<const T*> onLayers(const std::vector<const T*>& all, const Camera& camera) {
    std::vector<const T*> out;
    for (const T* t : all)
        if (camera.drawsLayer(t->object().layer())) out.push_back(t);
    return out;
}

CameraView viewOf(const Camera& camera, const std::vector<const MeshRenderer*>& renderers,
                  const std::vector<const ParticleSystem*>& particles, const std::vector<const LineRenderer*>& lines,
                  const std::vector<const SurfaceMarks*>& marks) {
    CameraView view;
    view.camera = &camera;
    const Vec3 eye = camera.transform().position();
    const Mat4 cameraView = camera.viewMatrix();
    for (const MeshRenderer* r : renderers) {
        if (!r->isVisibleFrom(camera, cameraView)) continue;
        DrawItem item{r, r->localToWorld(), distance(eye, r->transform().position())};
        (r->material.blended() ? view.blended : view.opaque).push_back(item);
    }
    std::stable_sort(view.opaque.begin(), view.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Alpha blending needs what lies behind to be drawn already, so items at distances 2 and 9 go
    // 9 first, then 2.
    std::stable_sort(view.blended.begin(), view.blended.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    view.particles = onLayers(particles, camera);
    view.lines = onLayers(lines, camera);
    view.marks = onLayers(marks, camera);
    return view;
}

std::vector<const Light*> chooseLights(const World& world) {
    std::vector<const Light*> lights = drawable<Light>(world);
    std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
        // Directional lights come first at whatever intensity: one of 0.2 stays ahead of another
        // kind of light at 5, so when the list is cut to kMaxLights it is the last and weakest of
        // the others that drop out first.
        const bool da = a->lightType == LightType::Directional;
        const bool db = b->lightType == LightType::Directional;
        if (da != db) return da;
        return a->intensity > b->intensity;
    });
    if (lights.size() > static_cast<std::size_t>(kMaxLights)) lights.resize(kMaxLights);
    return lights;
}

}  // namespace

FrameScene collectFrameScene(const World& world, std::span<Overlay2D* const> extraOverlays) {
    FrameScene scene;
    std::vector<const Camera*> cameras = drawable<Camera>(world);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const auto renderers = drawable<MeshRenderer>(world);
    const auto particles = drawable<ParticleSystem>(world);
    const auto lines = drawable<LineRenderer>(world);
    const auto marks = drawable<SurfaceMarks>(world);
    for (const Camera* camera : cameras) {
        scene.views.push_back(viewOf(*camera, renderers, particles, lines, marks));
        // Cameras run in depth order, so the lowest one with enabled curves supplies the single
        // correction.
        if (!scene.correction)
            if (const auto* c = camera->object().getComponent<ColorCorrectionCurves>(); c && c->isActiveAndEnabled())
                scene.correction = c;
    }
    scene.lights = chooseLights(world);
    // Searches only the lights that survived the cut, so the shadow light is also in scene.lights.
    for (const Light* light : scene.lights)
        if (light->lightType == LightType::Directional && light->shadows) {
            scene.shadowLight = light;
            break;
        }
    // Casters come from the full renderer list and not from a camera's view, because something off
    // screen can still throw a shadow into it. Their distance stays 0, as they are not sorted.
    if (scene.shadowLight)
        for (const MeshRenderer* r : renderers)
            if (r->mesh && r->shadowMode != ShadowMode::Off && !r->material.blended())
                scene.shadowCasters.push_back({r, r->localToWorld(), 0.0f});

    // Static, because the scene keeps a pointer to it after this function returns.
    static const RenderSettings defaults;
    const auto settings = drawable<RenderSettings>(world);
    scene.settings = settings.empty() ? &defaults : settings.front();

    // The cast across to Component is how an overlay's active state is reached.
    for (Overlay2D* overlay : world.findComponents<Overlay2D>())
        if (const auto* c = dynamic_cast<const Component*>(overlay); c && c->isActiveAndEnabled())
            scene.overlays.push_back(overlay);
    // Extra overlays skip the active check. Appended before a stable sort, they come after the
    // world's own where the order is equal.
    scene.overlays.insert(scene.overlays.end(), extraOverlays.begin(), extraOverlays.end());
    std::stable_sort(scene.overlays.begin(), scene.overlays.end(),
                     [](const Overlay2D* a, const Overlay2D* b) { return a->overlayOrder() < b->overlayOrder(); });
    return scene;
}

}  // namespace engine
