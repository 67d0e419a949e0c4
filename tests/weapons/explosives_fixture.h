#pragma once
// The mission scene with props placed from their real templates in an empty corner of the test
// level (north-east, clear of the level's own explosives by more than any blast reaches).
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/character_damage.h"
#include "game/weapons/krel_object_pool.h"
#include "weapons_fixture.h"

namespace weapontest {

class ExplosivesScene : public WeaponScene {
protected:
    static constexpr engine::Vec3 corner{20, 0, 20};
    static constexpr int arrowEntry = 12;
    static constexpr int grenadeEntry = 13;

    // `name` from content/templates, standing at `at` (its origin, as the level places it).
    engine::SceneObject& place(std::string_view name, engine::Vec3 at, float yaw = 0) {
        // Made inactive and placed first, so its parts and agent wake where it stands.
        engine::SceneObject* made = world().instantiate(name, nullptr, false);
        if (!made) {
            ADD_FAILURE() << "no template " << name;
            static engine::SceneObject none{world(), "none"};
            return none;
        }
        made->transform().setPositionAndRotation(at, engine::Quat::euler(0, yaw, 0));
        if (auto* body = made->getComponent<engine::Rigidbody>()) {
            body->setPosition(at);
            body->setRotation(engine::Quat::euler(0, yaw, 0));
        }
        made->setActive(true);
        return *made;
    }
    engine::SceneObject& barrel(engine::Vec3 at) { return place("props/explosive_barrel", at + engine::Vec3{0, 0.45f, 0}); }
    engine::SceneObject& zombie(engine::Vec3 at, float yaw = 0) { return place("characters/zombie_walker", at, yaw); }
    // A wall 3 m wide and 3 m high, its face turned along z.
    engine::SceneObject& wall(engine::Vec3 at) {
        engine::SceneObject& w = world().createObject("Test Wall");
        w.transform().setPosition(at + engine::Vec3{0, 1.5f, 0});
        w.transform().setLocalScale({3, 3, 0.3f});
        w.addComponent<engine::BoxCollider>();
        return w;
    }
    static float health(const engine::SceneObject& character) {
        return character.getComponent<game::CharacterDamage>()->hitPoints;
    }

    game::KrelObjectPool& pool() { return *game::KrelObjectPool::instance(world()); }
    // How many of the pool's sound emitters were last given `clip`, playing or done.
    int emittersWith(std::string_view clip) {
        int n = 0;
        for (const auto& copy : pool().objRegistry[0].pooledObjs)
            if (const auto* source = copy ? copy->getComponent<engine::AudioSource>() : nullptr)
                if (source->clip && source->clip->name() == clip) ++n;
        return n;
    }
};

}  // namespace weapontest
