/*
 * Holds the GLSL ES 3.00 sources of five shader programs and turns them into linked GL programs
 * with their uniform locations. buildPrograms passes each vertex and fragment pair to link, which
 * has compile build the two stages; the first failure ends the chain and its log comes back
 * through the error string. Attribute locations and uniform names in the strings must agree with
 * the renderer's vertex layouts and the lookups in buildPrograms. A GL context must be current
 * throughout.
 */
#include "engine/render/gl/gl_programs.h"

#include <vector>

namespace engine::gl {
namespace {

// Lighting is worked out in world space per pixel, so world position and normal are handed on. The
// normal need not have unit length, as the fragment shader normalizes it after interpolation.
constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uClipFromWorld;
uniform mat4 uWorldFromLocal;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uWorldFromLocal * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uClipFromWorld * world;
}
)";

// Lights: pos.w is the type (0 directional, 1 point, 2 spot); dir is where the light shines;
// cone.xy are the outer and inner cosines of a spot. Fog: x on, y mode, z density; range in fogColor.w/cone.
constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform int uLightCount;
uniform vec4 uLightPosType[8];
uniform vec4 uLightDirRange[8];
uniform vec3 uLightColor[8];
uniform vec2 uLightCone[8];
uniform vec4 uFog;       // on, mode, density, start
uniform vec4 uFogColor;  // rgb, end
uniform int uShadowLight;  // index of the light with a shadow map, or -1
uniform mat4 uShadowClipFromWorld;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // world size of one map texel
out vec4 fragColor;

// 1 lit, 0 in shadow; outside the map counts as lit.
float sunlight(vec3 n, vec3 toLight) {
    // Pushed off the surface by about a texel, more on slopes, against shadow acne.
    float slope = 1.0 - max(dot(n, toLight), 0.0);
    vec4 clip = uShadowClipFromWorld * vec4(vWorld + n * uShadowTexel * (1.0 + 2.0 * slope), 1.0);
    vec3 p = clip.xyz / clip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Linear filtering of the comparison softens the edge over a texel.
    return texture(uShadowMap, p);
}

float fogAmount(float d) {
    if (uFog.x < 0.5) return 0.0;
    if (uFog.y < 0.5) return uFogColor.w <= uFog.w ? step(uFogColor.w, d) : clamp((d - uFog.w) / (uFogColor.w - uFog.w), 0.0, 1.0);
    float x = uFog.z * d;
    if (uFog.y < 1.5) return clamp(1.0 - exp(-x), 0.0, 1.0);
    return clamp(1.0 - exp(-x * x), 0.0, 1.0);
}

void main() {
    vec3 base = uColor.rgb;
    vec3 rgb = base;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            vec4 pt = uLightPosType[i];
            vec3 toLight;
            float reach = 1.0;
            if (pt.w < 0.5) {
                toLight = -uLightDirRange[i].xyz;
            } else {
                vec3 offset = pt.xyz - vWorld;
                float d = length(offset);
                toLight = offset / max(d, 1e-5);
                float range = uLightDirRange[i].w;
                float x = range > 0.0 ? d / range : 1.0;
                reach = clamp(1.0 - x * x, 0.0, 1.0);
                reach *= reach;
                if (pt.w > 1.5) {
                    float c = dot(-toLight, uLightDirRange[i].xyz);
                    vec2 cone = uLightCone[i];
                    reach *= clamp((c - cone.x) / max(cone.y - cone.x, 1e-4), 0.0, 1.0);
                }
            }
            float facing = max(dot(n, toLight), 0.0);
            if (i == uShadowLight && facing > 0.0) reach *= sunlight(n, toLight);
            light += uLightColor[i] * facing * reach;
        }
        rgb = base * light;
    }
    rgb += uEmission;
    rgb = mix(rgb, uFogColor.rgb, fogAmount(distance(vWorld, uEye)));
    fragColor = vec4(rgb, uColor.a);
}
)";

// There is no local matrix: the vertices must already be in world space. Locations 0 and 1 match
// the pointers that the renderer sets for its ColorVertex stream.
constexpr const char* kColorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uClipFromWorld;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uClipFromWorld * vec4(aPosition, 1.0);
}
)";

constexpr const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Takes positions in pixels from the top left and flips y for clip space. On a 1280 x 720 screen
// (0, 0) goes to (-1, 1), (640, 360) to (0, 0) and (1280, 720) to (1, -1).
constexpr const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The image is tinted by the vertex colour, so white draws it unchanged; with uUseTexture at 0 the
// vertex colour alone is drawn.
constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    fragColor = c;
}
)";

// One triangle covering the screen, made from the vertex index.
constexpr const char* kCorrectionVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kCorrectionFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uCurves;  // 256 x 3: a row per channel
uniform float uSaturation;
out vec4 fragColor;
float curve(float x, float row) { return texture(uCurves, vec2((x * 255.0 + 0.5) / 256.0, (row + 0.5) / 3.0)).r; }
void main() {
    vec4 s = texture(uScene, vUv);
    vec3 c = vec3(curve(s.r, 0.0), curve(s.g, 1.0), curve(s.b, 2.0));
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(clamp(mix(vec3(grey), c, uSaturation), 0.0, 1.0), 1.0);
}
)";

constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uClipFromWorld;
uniform mat4 uWorldFromLocal;
void main() { gl_Position = uClipFromWorld * (uWorldFromLocal * vec4(aPosition, 1.0)); }
)";

// Nothing to output: depth is written without the shader's help, and the shadow framebuffer has no
// colour attachment.
constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Returns a shader the caller must delete, or 0 with the stage name and the driver's log in error.
// On success error is left as it was.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a terminated string even when the driver reports
    // no log.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

// Stops at the first stage that fails, so error keeps that stage's message. The caller owns the
// returned program; 0 means failure.
GLuint link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it when the program goes, so the program
    // becomes the single owner.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
}

}  // namespace

// Each link runs only if the one before gave an id, so a nonzero depth id proves that all five
// exist. If overlay fails, correction and depth become 0 and destroyPrograms deletes lit and
// color. Ids already in p are overwritten without being deleted, so pass a fresh or destroyed
// Programs.
bool buildPrograms(Programs& p, std::string& error) {
    p.lit.id = link(kLitVertex, kLitFragment, error);
    p.color.id = p.lit.id ? link(kColorVertex, kColorFragment, error) : 0;
    p.overlay.id = p.color.id ? link(kOverlayVertex, kOverlayFragment, error) : 0;
    p.correction.id = p.overlay.id ? link(kCorrectionVertex, kCorrectionFragment, error) : 0;
    p.depth.id = p.correction.id ? link(kDepthVertex, kDepthFragment, error) : 0;
    if (!p.depth.id) {
        destroyPrograms(p);
        return false;
    }
    // A name that the linked program does not use yields -1, which the glUniform calls ignore
    // without an error; a misspelt name therefore shows only as a uniform that stays zero.
    const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    LitProgram& l = p.lit;
    l.clipFromWorld = at(l.id, "uClipFromWorld");
    l.worldFromLocal = at(l.id, "uWorldFromLocal");
    l.normalMatrix = at(l.id, "uNormalMatrix");
    l.color = at(l.id, "uColor");
    l.emission = at(l.id, "uEmission");
    l.lit = at(l.id, "uLit");
    l.ambient = at(l.id, "uAmbient");
    l.eye = at(l.id, "uEye");
    l.lightCount = at(l.id, "uLightCount");
    // For the arrays the bare name gives the location of element 0, from which the renderer
    // uploads the whole array in one call.
    l.lightPosType = at(l.id, "uLightPosType");
    l.lightDirRange = at(l.id, "uLightDirRange");
    l.lightColor = at(l.id, "uLightColor");
    l.lightCone = at(l.id, "uLightCone");
    l.fog = at(l.id, "uFog");
    l.fogColor = at(l.id, "uFogColor");
    l.shadowLight = at(l.id, "uShadowLight");
    l.shadowClipFromWorld = at(l.id, "uShadowClipFromWorld");
    l.shadowMap = at(l.id, "uShadowMap");
    l.shadowTexel = at(l.id, "uShadowTexel");
    p.depth.clipFromWorld = at(p.depth.id, "uClipFromWorld");
    p.depth.worldFromLocal = at(p.depth.id, "uWorldFromLocal");
    p.color.clipFromWorld = at(p.color.id, "uClipFromWorld");
    p.overlay.screen = at(p.overlay.id, "uScreen");
    p.overlay.texture = at(p.overlay.id, "uTexture");
    p.overlay.useTexture = at(p.overlay.id, "uUseTexture");
    p.correction.scene = at(p.correction.id, "uScene");
    p.correction.curves = at(p.correction.id, "uCurves");
    p.correction.saturation = at(p.correction.id, "uSaturation");
    return true;
}

// Skips ids that are 0 and zeroes the ones it deletes, so it can clear a half-built set and be
// called twice. The uniform locations keep their old values.
void destroyPrograms(Programs& p) {
    for (GLuint* id : {&p.lit.id, &p.color.id, &p.overlay.id, &p.correction.id, &p.depth.id})
        if (*id) {
            glDeleteProgram(*id);
            *id = 0;
        }
}

}  // namespace engine::gl
