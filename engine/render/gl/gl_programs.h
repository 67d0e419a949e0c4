#pragma once
// The renderer's shader programs (GLSL ES 3.00) and their uniform locations.
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

struct LitProgram {
    GLuint id = 0;
    GLint clipFromWorld = -1, worldFromLocal = -1, normalMatrix = -1;
    GLint color = -1, emission = -1, lit = -1, ambient = -1, eye = -1;
    GLint lightCount = -1, lightPosType = -1, lightDirRange = -1, lightColor = -1, lightCone = -1;
    GLint fog = -1, fogColor = -1;
    GLint shadowLight = -1, shadowClipFromWorld = -1, shadowMap = -1, shadowTexel = -1;
};

// Depth only, for shadow maps.
struct DepthProgram {
    GLuint id = 0;
    GLint clipFromWorld = -1, worldFromLocal = -1;
};

// Pre-coloured triangles in world space: particles, lines, marks.
struct ColorProgram {
    GLuint id = 0;
    GLint clipFromWorld = -1;
};

struct OverlayProgram {
    GLuint id = 0;
    GLint screen = -1, texture = -1, useTexture = -1;
};

struct CorrectionProgram {
    GLuint id = 0;
    GLint scene = -1, curves = -1, saturation = -1;
};

struct Programs {
    LitProgram lit;
    ColorProgram color;
    OverlayProgram overlay;
    CorrectionProgram correction;
    DepthProgram depth;
};

// Compiles and links every program; false with the compiler's log in `error`.
bool buildPrograms(Programs& programs, std::string& error);
void destroyPrograms(Programs& programs);

}  // namespace engine::gl
