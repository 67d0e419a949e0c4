/*
 * Wears down a prop's hit points and, once they run out, replaces it with a particle burst and a
 * sound. ApplyDamage does the switch, whether called directly, as a registered operation or
 * through receiveWeaponHit, and the `broken` flag lets it happen once. WhileBroken then polls the
 * emitter and destroys the object.
 */
#include "game/weapons/breakable_object.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_attached.h"
#include "game/weapons/play_audio_at_pos.h"

namespace game {

namespace {
constexpr float kBrokenCheckInterval = 0.1f;
}

void BreakableObject::describe(engine::TypeBuilder<BreakableObject>& type) {
    type.field("hitPoints", &BreakableObject::hitPoints)
        .field("breakParticles", &BreakableObject::breakParticles)
        .field("breakFx", &BreakableObject::breakFx)
        .field("breakVolume", &BreakableObject::breakVolume)
        .field("broken", &BreakableObject::broken)
        .operation("ApplyDamage", &BreakableObject::ApplyDamage);
}

void BreakableObject::onStart() {
    myTransform = &transform();
    // An emitter assigned beforehand wins; the search is the fallback.
    if (!breakParticles) breakParticles.reset(object().getComponentInChildren<engine::ParticleSystem>(true));
}

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // With 150 points and hits of 100, the first leaves 50 and the second, at -50, breaks the
    // prop. Later hits still lower the points but stop here.
    if (hitPoints > 0 || broken) return;
    // Emitted before WhileBroken starts, because a count of zero at its first check would end the
    // prop at once.
    if (engine::ParticleSystem* particles = breakParticles.get())
        particles->emit(static_cast<int>(std::lround(particles->emissionRate)));
    if (PlayerPref::IsSoundOn) {
        const float scale = world().clock().timeScale();
        PlayAudioAtPos::PlayClipAt(world(), breakFx, transform().position(), breakVolume, 1,
                                   engine::globalRandom().range(0.95f * scale, scale));
    }
    for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true)) mesh->setEnabled(false);
    if (auto* box = object().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    broken = true;
    startSequence(WhileBroken(), "WhileBroken");
}

// Without an emitter the broken prop stays, hidden and without its collider.
engine::Sequence BreakableObject::WhileBroken() {
    while (true) {
        co_await engine::wait::GameSeconds{kBrokenCheckInterval};
        // Done on each pass, and so also just before the destroy, so that nothing freed here is
        // lost with the prop.
        freeAttachedMarksAndArrows(object());
        const engine::ParticleSystem* particles = breakParticles.get();
        if (particles && particles->particleCount() == 0) {
            world().destroy(object());
            co_return;
        }
    }
}

}  // namespace game
