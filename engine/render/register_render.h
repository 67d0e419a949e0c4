#pragma once

namespace engine {

// Registers "Camera", "MeshRenderer", "Light", "RenderSettings", "ParticleSystem", "LineRenderer",
// "SurfaceMarks", "ColorCorrectionCurves" and "ScreenOverlay".
void registerRenderTypes();

}  // namespace engine
