/*
 * Registers nine engine types with the type registry in a single call, each under a string that
 * matches its class name.
 */
#include "engine/render/register_render.h"

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_effects.h"
#include "engine/render/surface_marks.h"

namespace engine {

// The string is separate from the template argument, so renaming a class leaves its registered
// name unchanged until the string is edited too.
void registerRenderTypes() {
    registerType<Camera>("Camera");
    registerType<MeshRenderer>("MeshRenderer");
    registerType<Light>("Light");
    registerType<RenderSettings>("RenderSettings");
    registerType<ParticleSystem>("ParticleSystem");
    registerType<LineRenderer>("LineRenderer");
    registerType<SurfaceMarks>("SurfaceMarks");
    registerType<ColorCorrectionCurves>("ColorCorrectionCurves");
    registerType<ScreenOverlay>("ScreenOverlay");
}

}  // namespace engine
