#pragma once
// The mission scene with the test level's pick-ups, and what a pick-up test looks at: pick-ups by
// name, fresh copies of the shipped templates, and the one-shot sounds played at a point.
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "game/weapons/krel_object_pool.h"
#include "tests/weapons/weapons_fixture.h"

namespace weapontest {

class PickupScene : public WeaponScene {
protected:
    // A pick-up of the test level, or a fresh copy of a template, started and ready to be taken.
    engine::SceneObject& placed(std::string_view name) {
        engine::SceneObject* found = world().find(name);
        if (!found) ADD_FAILURE() << "no object " << name;
        return found ? *found : world().createObject("missing");
    }
    engine::SceneObject& fresh(std::string_view templateName, engine::Vec3 at) {
        engine::SceneObject* made = world().instantiate(templateName);
        if (!made) {
            ADD_FAILURE() << "no template " << templateName;
            return world().createObject("missing");
        }
        made->transform().setPosition(at);
        step();
        return *made;
    }
    template <class T>
    T& pickup(engine::SceneObject& object) {
        T* found = object.getComponent<T>();
        if (!found) ADD_FAILURE() << object.name() << " has no such pick-up";
        static T none;
        return found ? *found : none;
    }

    // Puts a weapon in hand and waits out the switch.
    void draw(int slot) {
        inventory->startSelectWeapon(slot, false, false);
        run(1.0);
        ASSERT_EQ(inventory->currentWeapon, slot);
    }

    // The pool's sound emitters now playing `clip` within a few centimetres of `at`.
    int soundsAt(engine::Vec3 at, std::string_view clip) {
        const game::KrelObjectPool* pool = game::KrelObjectPool::instance(world());
        if (!pool || pool->objRegistry.empty()) return 0;
        int playing = 0;
        for (const auto& copy : pool->objRegistry[0].pooledObjs) {
            const engine::AudioSource* source = copy ? copy->getComponent<engine::AudioSource>() : nullptr;
            if (source && copy->activeSelf() && source->isPlaying() && source->clip && source->clip->name() == clip &&
                (copy->transform().position() - at).magnitude() < 0.05f)
                ++playing;
        }
        return playing;
    }
};

}  // namespace weapontest
