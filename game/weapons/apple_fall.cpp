/*
 * Damage and collisions both end in fall(), which uses the body's gravity switch as its only
 * memory: it acts while gravity is off and turns it on last, so the rustle plays at most once per
 * drop.
 */
#include "game/weapons/apple_fall.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/state/player_pref.h"

namespace game {

void AppleFall::describe(engine::TypeBuilder<AppleFall>& type) {
    type.operation("ApplyDamage", &AppleFall::ApplyDamage);
}

void AppleFall::onStart() { myTransform = &transform(); }

void AppleFall::ApplyDamage(float /*damage*/) { fall(); }

void AppleFall::onCollisionEnter(const engine::Collision& /*collision*/) { fall(); }

void AppleFall::fall() {
    auto* body = object().getComponent<engine::Rigidbody>();
    if (!body || body->useGravity) return;
    // Like every other pick-up sound, it follows the player's sound setting.
    if (auto* source = object().getComponent<engine::AudioSource>(); source && PlayerPref::IsSoundOn) {
        const float scale = world().clock().timeScale();
        // Both ends follow the time scale, so slow motion deepens the sound: at 0.5 the pitch lies
        // between 0.375 and 0.5.
        source->pitch = engine::globalRandom().range(0.75f * scale, scale);
        source->play();
    }
    body->useGravity = true;
}

}  // namespace game
