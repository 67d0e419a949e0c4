/*
 * Draws one frame of a world with OpenGL ES: a shadow map for one light, each camera's view, an
 * optional colour correction and the 2D overlays. drawFrame gathers a FrameScene and runs these
 * passes in that order over the shared State, and setLitUniforms relies on what renderShadowMap
 * left there. Marks, particles and lines become quads in one ColorBatch, which a gather method
 * fills and drawColorBatch draws and empties. Passes leave much GL state changed, so reordering
 * them means checking depth, blend, cull and texture unit settings.
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/frame_scene.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/gl/gl_resources.h"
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

// Sent to GL as raw bytes: position at offset 0, colour at 12, 28 bytes in all. The pointers set
// in the Renderer constructor must follow any change here.
struct ColorVertex {
    float x, y, z;
    float r, g, b, a;
};

// Triangles of pre-coloured vertices, gathered for one camera.
struct ColorBatch {
    std::vector<ColorVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Corners must run round the edge, since the two triangles share the diagonal from 0 to 2. The
    // base shifts them past earlier quads: with one quad stored, the next gets 4 5 6 and 4 6 7.
    void quad(const Vec3 corner[4], Color c0, Color c1, Color c2, Color c3) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const Color colors[4] = {c0, c1, c2, c3};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({corner[k].x, corner[k].y, corner[k].z, colors[k].r, colors[k].g, colors[k].b, colors[k].a});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

void normalMatrix(const Mat4& m, float out[9]) {
    // Inverse transpose of the upper 3x3, so scaled objects keep true normals.
    const Mat4 inv = m.inverse();
    // GL reads out by columns, so out[col * 3 + row] is element (row, col), and taking inv(col,
    // row) for it does the transpose.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv(col, row);
}

}  // namespace

struct Renderer::State {
    int width = 0, height = 0;
    gl::Programs programs;
    gl::MeshCache meshes;
    gl::TextureCache textures;
    gl::StreamBuffer colorStream;
    gl::StreamBuffer overlayStream;
    ColorBatch batch;
    DrawList2D overlayList;
    RenderStats stats;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, curves = 0, emptyVao = 0;
    int fboWidth = 0, fboHeight = 0;
    // The sun's shadow map, made when a shadow-casting light first appears.
    static constexpr int kShadowMapSize = 1024;
    GLuint shadowFbo = 0, shadowMap = 0;
    // Position in scene.lights of the light that owns the map, or -1 when this frame has no
    // shadow; the matrix and texel size below are then stale and unread.
    int shadowLightIndex = -1;
    Mat4 shadowClip;
    float shadowTexel = 0.0f;

    void renderShadowMap(const FrameScene& scene);
    void ensureSceneTarget();
    void drawView(const CameraView& view, const FrameScene& scene);
    void setLitUniforms(const Camera& camera, const FrameScene& scene);
    void drawItem(const DrawItem& item);
    void drawColorBatch(const Camera& camera, BlendMode blend);
    void gatherParticles(const CameraView& view);
    void gatherLines(const CameraView& view);
    void gatherMarks(const CameraView& view);
    void applyCorrection(const ColorCorrectionCurves& correction);
    void drawOverlays(const FrameScene& scene);
};

// Throws std::runtime_error with the shader log when a program fails to build. buildPrograms has
// by then deleted its partial set, as the destructor does not run after a throw here.
Renderer::Renderer(int width, int height) : state_(std::make_unique<State>()) {
    std::string error;
    if (!gl::buildPrograms(state_->programs, error)) throw std::runtime_error(error);
    state_->width = width;
    state_->height = height;
    state_->colorStream.create([] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<const void*>(12));
    });
    // Matches the overlay vertex shader: position at byte 0, texture coordinates at 8, colour at
    // 16.
    state_->overlayStream.create([] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(16));
    });
    glGenVertexArrays(1, &state_->emptyVao);
}

// The glDelete calls ignore names still 0, so targets that were never made need no test. The
// caches and streams are destroyed with state_ after this body, so the context must stay current
// until then.
Renderer::~Renderer() {
    State& s = *state_;
    gl::destroyPrograms(s.programs);
    glDeleteFramebuffers(1, &s.sceneFbo);
    glDeleteTextures(1, &s.sceneColor);
    glDeleteRenderbuffers(1, &s.sceneDepth);
    glDeleteTextures(1, &s.curves);
    glDeleteFramebuffers(1, &s.shadowFbo);
    glDeleteTextures(1, &s.shadowMap);
    glDeleteVertexArrays(1, &s.emptyVao);
}

// Sizes below 1 become 1, so a collapsed window cannot give a zero-sized target or a division by
// zero in the overlay shader. The scene texture is not touched here; ensureSceneTarget catches up.
void Renderer::resize(int width, int height) {
    state_->width = std::max(width, 1);
    state_->height = std::max(height, 1);
}

int Renderer::width() const { return state_->width; }
int Renderer::height() const { return state_->height; }
const RenderStats& Renderer::stats() const { return state_->stats; }

// Renders into the scene texture if there is a colour correction, otherwise straight into
// framebuffer 0. Overlays come last, on framebuffer 0 in both cases, so the correction does not
// alter them.
void Renderer::drawFrame(World& world, std::span<Overlay2D* const> extraOverlays) {
    State& s = *state_;
    world.screen().width = s.width;
    world.screen().height = s.height;
    s.stats = {};
    const FrameScene scene = collectFrameScene(world, extraOverlays);
    s.renderShadowMap(scene);

    const bool corrected = scene.correction != nullptr;
    if (corrected) s.ensureSceneTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, corrected ? s.sceneFbo : 0);
    glViewport(0, 0, s.width, s.height);
    // glClear obeys the scissor box and the depth mask, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& view : scene.views) s.drawView(view, scene);
    if (corrected) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, s.width, s.height);
        s.applyCorrection(*scene.correction);
    }
    s.drawOverlays(scene);
    // Purging waits until the last draw call, so nothing it drops is still needed for this frame.
    s.meshes.purge();
    s.textures.purge();
}

// Fills the map that all views of the frame share, fitted to the first camera only. Without a
// shadow light or a view it returns with the index at -1 and the old map untouched.
void Renderer::State::renderShadowMap(const FrameScene& scene) {
    shadowLightIndex = -1;
    if (!scene.shadowLight || scene.views.empty()) return;
    if (!shadowFbo) {
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow needs the compare mode: a lookup then tests whether its depth is at
        // most the stored one, and the linear filter blends neighbouring results into the soft
        // edge the lit shader expects.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    const Light& light = *scene.shadowLight;
    // setLitUniforms numbers the lights in this same order, so the index fits its arrays. A light
    // missing from the list leaves -1, and the map goes unused.
    for (std::size_t i = 0; i < scene.lights.size(); ++i)
        if (scene.lights[i] == &light) shadowLightIndex = static_cast<int>(i);
    // Centred a little ahead of the first camera, where most of what it sees is.
    const Transform& eye = scene.views.front().camera->transform();
    // With a shadowDistance of 40 the centre lies 14 units ahead of the eye.
    const Vec3 focus = eye.position() + eye.forward() * (light.shadowDistance * 0.35f);
    shadowClip = light.shadowClipFromWorld(focus, kShadowMapSize);
    // A distance of 40 gives 40 / 1024, about 0.039. The shader pushes its lookup off the surface
    // by this much, and the floor of 1 keeps the push above zero.
    shadowTexel = std::max(light.shadowDistance, 1.0f) / static_cast<float>(kShadowMapSize);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces cast, so open meshes (planes, quads) shadow from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stores depths slightly farther from the light, so a surface does not shadow itself; the
    // shader's push along the normal works to the same end.
    glPolygonOffset(1.5f, 4.0f);
    glUseProgram(programs.depth.id);
    glUniformMatrix4fv(programs.depth.clipFromWorld, 1, GL_FALSE, shadowClip.data());
    for (const DrawItem& item : scene.shadowCasters) {
        const gl::GpuMesh& mesh = meshes.get(item.renderer->mesh);
        glUniformMatrix4fv(programs.depth.worldFromLocal, 1, GL_FALSE, item.model.data());
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3;
    }
    // Left on, it would shift the opaque meshes of the views as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Names are made once, storage again whenever the size differs. After a rebuild sceneFbo is left
// bound, and drawFrame binds its target anew.
void Renderer::State::ensureSceneTarget() {
    if (sceneFbo && fboWidth == width && fboHeight == height) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    fboWidth = width;
    fboHeight = height;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
}

// Opaque meshes go first, because their depth must be there to hide the marks, blended meshes,
// particles and lines behind them. It ends with depth writes on and blending and culling off.
void Renderer::State::drawView(const CameraView& view, const FrameScene& scene) {
    const Camera& camera = *view.camera;
    // Clears cover the whole target, as no view has a viewport of its own. A later camera that
    // clears colour wipes the earlier ones, DepthOnly draws over their picture, and Nothing also
    // keeps testing against their depth.
    switch (camera.clear) {
        case CameraClear::Color: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from outside, and the projection keeps the screen image.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(programs.lit.id);
    setLitUniforms(camera, scene);
    for (const DrawItem& item : view.opaque) drawItem(item);

    // Marks lie on surfaces: pulled towards the eye in depth so they win over the wall they sit on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    gatherMarks(view);
    // Culling is still on, so a mark shows only from the side where its corners run clockwise. The
    // call can leave blending on and depth writes off.
    drawColorBatch(camera, BlendMode::Transparent);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_BLEND);
    // Depth is tested but not written, so see-through surfaces do not cut holes in each other;
    // their order in view.blended decides the result.
    glDepthMask(GL_FALSE);
    // drawColorBatch may have switched programs. The view's uniforms need no second upload, since
    // a program keeps its values.
    glUseProgram(programs.lit.id);
    for (const DrawItem& item : view.blended) {
        // The separate alpha factors keep the target's alpha whole: 0.5 over 1 gives 0.5 + 0.5 * 1
        // = 1, where using source alpha for both would give 0.25 + 0.5 = 0.75.
        if (item.renderer->material.blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawItem(item);
    }
    glDisable(GL_CULL_FACE);
    gatherParticles(view);
    drawColorBatch(camera, BlendMode::Transparent);
    gatherLines(view);
    drawColorBatch(camera, BlendMode::Transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The lit program must be current, because glUniform writes to the program in use. Runs once per
// view; drawItem adds what differs per mesh.
void Renderer::State::setLitUniforms(const Camera& camera, const FrameScene& scene) {
    const gl::LitProgram& p = programs.lit;
    glUniformMatrix4fv(p.clipFromWorld, 1, GL_FALSE, camera.clipFromWorld().data());
    const Vec3 eye = camera.transform().position();
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    const RenderSettings& rs = *scene.settings;
    glUniform3f(p.ambient, rs.ambientColor.r, rs.ambientColor.g, rs.ambientColor.b);
    // The shader compares the mode as a number: below 0.5 is the start-to-end ramp, below 1.5
    // exponential, above that exponential squared, so the values of the enum matter.
    glUniform4f(p.fog, rs.fog ? 1.0f : 0.0f, static_cast<float>(rs.fogMode), rs.fogDensity, rs.fogStart);
    glUniform4f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b, rs.fogEnd);

    // scene.lights must not hold more than kMaxLights entries, and kMaxLights has to agree with
    // the arrays of 8 in the lit shader. Slots past count stay zero and are not read.
    float posType[kMaxLights * 4] = {}, dirRange[kMaxLights * 4] = {}, color[kMaxLights * 3] = {},
          cone[kMaxLights * 2] = {};
    int count = 0;
    for (const Light* light : scene.lights) {
        const Vec3 pos = light->transform().position();
        const Vec3 dir = light->transform().forward();
        const int i = count++;
        posType[i * 4 + 0] = pos.x;
        posType[i * 4 + 1] = pos.y;
        posType[i * 4 + 2] = pos.z;
        posType[i * 4 + 3] = static_cast<float>(light->lightType);
        dirRange[i * 4 + 0] = dir.x;
        dirRange[i * 4 + 1] = dir.y;
        dirRange[i * 4 + 2] = dir.z;
        dirRange[i * 4 + 3] = light->range;
        color[i * 3 + 0] = light->color.r * light->intensity;
        color[i * 3 + 1] = light->color.g * light->intensity;
        color[i * 3 + 2] = light->color.b * light->intensity;
        // Full light reaches out to 80% of the half angle, then fades to the edge. A spotAngle of
        // 60 gives cos 30 = 0.866 outside and cos 24 = 0.914 inside.
        cone[i * 2 + 0] = std::cos(light->spotAngle * 0.5f * kDegToRad);
        cone[i * 2 + 1] = std::cos(light->spotAngle * 0.4f * kDegToRad);
    }
    glUniform1i(p.lightCount, count);
    glUniform1i(p.shadowLight, shadowLightIndex);
    glUniformMatrix4fv(p.shadowClipFromWorld, 1, GL_FALSE, shadowClip.data());
    glUniform1f(p.shadowTexel, shadowTexel);
    glUniform1i(p.shadowMap, 2);
    if (shadowMap) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        // ensureSceneTarget and renderShadowMap bind textures without choosing a unit, so unit 0
        // has to be active again.
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform4fv(p.lightPosType, kMaxLights, posType);
    glUniform4fv(p.lightDirRange, kMaxLights, dirRange);
    glUniform3fv(p.lightColor, kMaxLights, color);
    glUniform2fv(p.lightCone, kMaxLights, cone);
}

// Expects the lit program current with the view's uniforms set; depth, blend and cull state are
// the caller's.
void Renderer::State::drawItem(const DrawItem& item) {
    const MeshRenderer& r = *item.renderer;
    const gl::GpuMesh& mesh = meshes.get(r.mesh);
    const gl::LitProgram& p = programs.lit;
    glUniformMatrix4fv(p.worldFromLocal, 1, GL_FALSE, item.model.data());
    float n[9];
    normalMatrix(item.model, n);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, n);
    const Color c = r.material.surfaceColor();
    // Unblended materials write alpha 1 whatever their colour says.
    glUniform4f(p.color, c.r, c.g, c.b, r.material.blended() ? c.a : 1.0f);
    const Color e = r.material.emission;
    glUniform3f(p.emission, e.r, e.g, e.b);
    glUniform1i(p.lit, r.material.lit ? 1 : 0);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
}

// Returns at once on an empty batch, without touching GL state. Otherwise it leaves the color
// program current, blending on and depth writes off, which drawView has to allow for.
void Renderer::State::drawColorBatch(const Camera& camera, BlendMode blend) {
    if (batch.indices.empty()) return;
    glEnable(GL_BLEND);
    if (blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(programs.color.id);
    glUniformMatrix4fv(programs.color.clipFromWorld, 1, GL_FALSE, camera.clipFromWorld().data());
    colorStream.upload(batch.vertices.data(), batch.vertices.size() * sizeof(ColorVertex), batch.indices.data(),
                       batch.indices.size());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(batch.indices.size() / 3);
    // The next quad must start again at index 0.
    batch.clear();
}

void Renderer::State::gatherParticles(const CameraView& view) {
    const Transform& eye = view.camera->transform();
    const Vec3 right = eye.right();
    const Vec3 up = eye.up();
    for (const ParticleSystem* system : view.particles)
        for (const Particle& p : system->particles()) {
            // Local positions go through the system's transform, but the size is applied
            // afterwards, so the transform's scale moves particles without enlarging them.
            const Vec3 centre = system->worldSpace ? p.position : system->transform().transformPoint(p.position);
            const Vec3 r = right * (p.size * 0.5f);
            const Vec3 u = up * (p.size * 0.5f);
            const Vec3 corner[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
            const Color c = system->colorOf(p);
            batch.quad(corner, c, c, c, c);
        }
}

void Renderer::State::gatherLines(const CameraView& view) {
    const Vec3 eye = view.camera->transform().position();
    for (const LineRenderer* line : view.lines) {
        const std::vector<Vec3> points = line->worldPoints();
        // One point makes no segment, and the check keeps last at 1 or more for the divisions
        // below.
        if (points.size() < 2) continue;
        const float last = static_cast<float>(points.size() - 1);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec3 a = points[i];
            const Vec3 b = points[i + 1];
            // The strip faces the eye: widen it across the line and the view direction.
            const Vec3 side = cross(b - a, eye - (a + b) * 0.5f).normalized();
            // Width and colour follow the point number, not the length: with 5 points, segment 1
            // runs from 0.25 to 0.5.
            const float ta = static_cast<float>(i) / last;
            const float tb = static_cast<float>(i + 1) / last;
            const Vec3 wa = side * (lerp(line->startWidth, line->endWidth, ta) * 0.5f);
            const Vec3 wb = side * (lerp(line->startWidth, line->endWidth, tb) * 0.5f);
            const Color ca = lerp(line->startColor, line->endColor, ta);
            const Color cb = lerp(line->startColor, line->endColor, tb);
            const Vec3 corner[4] = {a - wa, b - wb, b + wb, a + wa};
            batch.quad(corner, ca, cb, cb, ca);
        }
    }
}

// The corners are passed on in the order SurfaceMarks::corners gives them; that order also decides
// which side survives culling in drawView.
void Renderer::State::gatherMarks(const CameraView& view) {
    for (const SurfaceMarks* set : view.marks)
        for (const SurfaceMark& mark : set->marks()) {
            Vec3 corner[4];
            SurfaceMarks::corners(mark, corner);
            batch.quad(corner, mark.color, mark.color, mark.color, mark.color);
        }
}

// Covers the bound framebuffer with one triangle that reads sceneColor, so framebuffer 0 must be
// bound first. The curve table is uploaded afresh on each call.
void Renderer::State::applyCorrection(const ColorCorrectionCurves& correction) {
    if (!curves) {
        glGenTextures(1, &curves);
        glBindTexture(GL_TEXTURE_2D, curves);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const auto table = correction.lookupTable();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, curves);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 3, 0, GL_RED, GL_UNSIGNED_BYTE, table.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The triangle's corners run counterclockwise, (0, 0), (2, 0), (0, 2), so with GL_CW as front
    // it would be culled.
    glDisable(GL_CULL_FACE);
    glUseProgram(programs.correction.id);
    glUniform1i(programs.correction.scene, 0);
    glUniform1i(programs.correction.curves, 1);
    glUniform1f(programs.correction.saturation, std::max(correction.saturation, 0.0f));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Lets each overlay add to one list, uploads it once and then draws it command by command; with no
// depth test, later commands cover earlier ones.
void Renderer::State::drawOverlays(const FrameScene& scene) {
    overlayList.clear();
    for (Overlay2D* overlay : scene.overlays) overlay->buildOverlay(overlayList);
    if (overlayList.indices().empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs.overlay.id);
    glUniform2f(programs.overlay.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(programs.overlay.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    overlayStream.upload(overlayList.vertices().data(), overlayList.vertices().size() * sizeof(Vertex2D),
                         overlayList.indices().data(), overlayList.indices().size());
    for (const DrawCommand2D& command : overlayList.commands()) {
        if (command.indexCount == 0) continue;
        // A clip width of 0 or less means unclipped, so the scissor has to be switched per
        // command.
        if (command.clipWidth > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes count from the bottom left.
            const auto x = static_cast<GLint>(std::floor(command.clipX));
            // Overlay y counts down from the top: at height 720, clipY 100 and clipHeight 50 give
            // 720 - 100 - 50 = 570.
            const auto y = static_cast<GLint>(std::floor(static_cast<float>(height) - command.clipY - command.clipHeight));
            glScissor(x, y, static_cast<GLsizei>(std::ceil(command.clipWidth)),
                      static_cast<GLsizei>(std::ceil(std::max(command.clipHeight, 0.0f))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glUniform1i(programs.overlay.useTexture, command.image ? 1 : 0);
        if (command.image) glBindTexture(GL_TEXTURE_2D, textures.get(command.image));
        // The offset is in bytes: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(command.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Blocks until GL has carried out all earlier commands.
void Renderer::finish() const { glFinish(); }

// Returns RGBA, 4 bytes a pixel, from framebuffer 0. Call it after drawFrame and before the swap,
// which leaves the back buffer undefined.
std::vector<std::uint8_t> Renderer::readPixels() const {
    const int w = state_->width;
    const int h = state_->height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL reads from the bottom row; pictures here start at the top.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // For a height of 3, row 0 takes source row 2, row 1 takes 1 and row 2 takes 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    return topDown;
}

}  // namespace engine
