// What a player relies on in the weapons' looks and sounds: a model of the right size for each
// weapon, a muzzle flash at the barrel's end, every clip the weapons play there and able to reach
// what it moves, and the sounds each weapon makes.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/render/mesh_renderer.h"
#include "tests/weapons/weapons_fixture.h"

namespace weapontest {
namespace {

using WeaponModels = WeaponScene;
using engine::SceneObject;
using engine::Vec3;

void collect(const SceneObject& object, std::vector<const SceneObject*>& out) {
    out.push_back(&object);
    for (const SceneObject* child : object.children()) collect(*child, out);
}

std::vector<const SceneObject*> subtree(const SceneObject& root) {
    std::vector<const SceneObject*> out;
    collect(root, out);
    return out;
}

bool isUnder(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The box around every part drawn in the model, in the frame of its "Sprint/Model", which lies on
// "Mesh" at rest: neither the view nor a clip playing changes it. The muzzle flash is left out.
struct Box {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int parts = 0;
    float length() const { return hi.z - lo.z; }
};

Box modelBox(const SceneObject& mesh, const SceneObject* muzzle) {
    Box box;
    const SceneObject* model = mesh.findChild("Sprint/Model");
    if (!model) return box;
    for (const SceneObject* o : subtree(mesh)) {
        if (muzzle && isUnder(*o, *muzzle)) continue;
        const auto* renderer = o->getComponent<engine::MeshRenderer>();
        if (!renderer || !renderer->mesh || !renderer->drawsColour()) continue;
        ++box.parts;
        const Vec3 a = renderer->mesh->boundsMin, b = renderer->mesh->boundsMax;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            const Vec3 p = model->transform().inverseTransformPoint(o->transform().transformPoint(local));
            box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
            box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
        }
    }
    return box;
}

struct Look {
    const char* weapon;
    float minLength, maxLength;  // front to back, metres
    bool gun;                    // has a muzzle flash
};

// A pistol about 0.2 m, rifles most of a metre, the sniper the longest gun, a stubby SMG.
constexpr std::array<Look, 9> looks{{
    {"Knife", 0.2f, 0.35f, false},
    {"M9", 0.17f, 0.26f, true},
    {"MP5", 0.45f, 0.65f, true},
    {"Sniper", 1.0f, 1.3f, true},
    {"AK47", 0.8f, 1.0f, true},
    {"M4", 0.7f, 0.9f, true},
    {"Shotgun", 0.9f, 1.15f, true},
    {"Grenade", 0.05f, 0.2f, false},
    {"Katana", 0.65f, 1.1f, false},
}};

TEST_F(WeaponModels, EachWeaponShowsAModelOfItsSizeOnThePlayersLayerWithTheFlashAtTheMuzzle) {
    load(1);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.weapon);
        const auto slot = std::find_if(inventory->weaponOrder.begin(), inventory->weaponOrder.end(),
                                       [&](const auto& ref) { return ref && ref->name() == look.weapon; });
        ASSERT_NE(slot, inventory->weaponOrder.end());
        const game::WeaponBehavior& w = *(*slot)->getComponent<game::WeaponBehavior>();
        const SceneObject* mesh = w.weaponMesh.get();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name(), "Mesh");
        for (const SceneObject* o : subtree(*mesh)) EXPECT_EQ(o->layer(), 8) << o->name();

        const SceneObject* muzzle = w.muzzleFlash.get();
        const Box box = modelBox(*mesh, muzzle);
        EXPECT_GE(box.parts, 4) << "a model of a few parts, not a placeholder box";
        EXPECT_GE(box.length(), look.minLength);
        EXPECT_LE(box.length(), look.maxLength);

        if (!look.gun) continue;
        ASSERT_NE(muzzle, nullptr);
        EXPECT_EQ(muzzle->name(), "Muzzle");
        EXPECT_EQ(muzzle->parent(), mesh);
        EXPECT_FALSE(muzzle->activeSelf()) << "the flash shows only when a shot leaves";
        const auto* flash = muzzle->getComponent<engine::MeshRenderer>();
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->material.blend, engine::BlendMode::Additive);
        const Vec3 at = muzzle->transform().localPosition();
        EXPECT_NEAR(at.z, box.hi.z, 0.03f) << "at the barrel's end";
        EXPECT_GT(at.y, box.lo.y);
        EXPECT_LT(at.y, box.hi.y);
    }
}

// Every curve of a clip must find what it moves under the player that plays it, and a clip that
// plays once must end at rest, or the model or the view is left out of its hold after a shot, a
// swing, a reload or a sprint.
void expectClipsPlayable(engine::ClipPlayer& player, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SCOPED_TRACE(player.object().name() + " \"" + name + "\"");
        const engine::ClipState* state = player.state(name);
        ASSERT_NE(state, nullptr) << "clip missing";
        const engine::AnimationClip& clip = state->clip();
        EXPECT_FALSE(clip.bindings.empty());
        for (const engine::ClipBinding& b : clip.bindings) {
            const SceneObject* target = b.path.empty() ? &player.object() : player.object().findChild(b.path);
            ASSERT_NE(target, nullptr) << "no \"" << b.path << "\"";
            if (b.property == engine::AnimatedProperty::Field) {
                EXPECT_NE(target->getComponent(b.typeName), nullptr) << b.typeName;
            }
            if (clip.wrapMode == engine::WrapMode::Once) {
                EXPECT_FLOAT_EQ(b.curve.keys().back().value, 0.0f) << engine::propertyName(b) << " of \"" << b.path << "\"";
            }
        }
    }
}

engine::ClipPlayer& clipsOf(const SceneObject* object) {
    EXPECT_NE(object, nullptr);
    auto* player = object ? object->getComponent<engine::ClipPlayer>() : nullptr;
    EXPECT_NE(player, nullptr);
    return *player;
}

TEST_F(WeaponModels, EveryClipTheWeaponsPlayIsThereAndMovesItsModel) {
    load(1);
    for (const auto& ref : inventory->weaponOrder) {
        const game::WeaponBehavior& w = *ref->getComponent<game::WeaponBehavior>();
        SCOPED_TRACE(ref->name());
        // A clip player takes up its clips when its weapon is first drawn.
        const bool wasActive = ref->activeSelf();
        ref->setActive(true);
        std::vector<std::string> meshClips{"Ready"};
        if (!w.unarmed) meshClips.push_back("Melee");
        if (w.meleeSwingDelay != 0) {
            meshClips.insert(meshClips.end(), {"MeleeSwingLeft", "MeleeSwingRight"});
        } else if (w.fireOnRelease) {
            meshClips.insert(meshClips.end(), {"Pull", "Fire"});
        } else if (!w.unarmed) {
            meshClips.insert(meshClips.end(), {"Fire", "Reload"});
            if (w.bulletsToReload != w.bulletsPerClip) meshClips.push_back("Neutral");
        }
        expectClipsPlayable(clipsOf(w.weaponMesh.get()), meshClips);
        if (!w.unarmed) expectClipsPlayable(clipsOf(ref.get()), {w.PistolSprintAnim ? "PistolSprinting" : "RifleSprinting"});
        ref->setActive(wasActive);
    }
    expectClipsPlayable(clipsOf(world().find("Main Camera")),
                        {"CameraReloadMP5", "CameraReloadAK47", "CameraReloadPistol", "CameraReloadSingle",
                         "CameraSwitch", "CameraMeleeSwingLeft", "CameraMeleeSwingRight"});
    expectClipsPlayable(clipsOf(world().find("Pivot")), {"WeaponPivotVert", "WeaponPivotJump", "WeaponPivotLand"});
}

TEST_F(WeaponModels, EachWeaponHasItsSoundsAndEachGunClassItsOwnShot) {
    load(1);
    std::set<std::string> shots;
    for (const auto& ref : inventory->weaponOrder) {
        const game::WeaponBehavior& w = *ref->getComponent<game::WeaponBehavior>();
        SCOPED_TRACE(ref->name());
        if (w.unarmed) continue;
        EXPECT_NE(w.fireSnd, nullptr);
        EXPECT_NE(w.readySnd, nullptr);
        if (w.meleeSwingDelay != 0) continue;
        if (w.fireOnRelease) {
            EXPECT_NE(w.pullSnd, nullptr);
            continue;
        }
        EXPECT_NE(w.noammoSnd, nullptr);
        EXPECT_NE(w.meleeSnd, nullptr);
        EXPECT_NE(w.reloadSnd, nullptr);
        if (w.bulletsToReload != w.bulletsPerClip) {
            EXPECT_NE(w.reloadLastSnd, nullptr) << "the closing sound";
        }
        if (w.fireSnd) shots.insert(w.fireSnd->name());
    }
    EXPECT_EQ(shots.size(), 6u) << "pistol, SMG, sniper, two rifles and the shotgun each sound their own";
}

}  // namespace
}  // namespace weapontest
