#pragma once
// Meshes built in code, since the game ships no model files. Sizes follow the usual unit
// primitives: box 1 x 1 x 1, sphere 1 across, capsule and cylinder 1 across and 2 tall (along Y),
// plane 10 x 10 facing up, quad 1 x 1 facing -Z. All are centred on the origin except the
// humanoid, which stands on it (1.75 tall, facing +Z).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace engine {

std::shared_ptr<Mesh> makeBox(Vec3 size = Vec3::one);
std::shared_ptr<Mesh> makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> makeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> makePlane(float size = 10.0f, int cells = 10);
std::shared_ptr<Mesh> makeQuad();

// One body part of the humanoid: a named unit primitive, scaled by `scale` and centred at `center`.
struct BodyPart {
    std::string name;
    std::string mesh;
    Vec3 center;
    Vec3 scale;
};
// Head, torso, arms and legs; content that gives each part its own collider places them the same way.
const std::vector<BodyPart>& humanoidParts();
std::shared_ptr<Mesh> makeHumanoid();

// Registers "box", "sphere", "capsule", "cylinder", "plane", "quad" and "humanoid".
void addProceduralMeshes(MeshLibrary& library);

}  // namespace engine
