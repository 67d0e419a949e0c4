// One-shot sounds at a point, from the mission scene's own pool of sound emitters.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_source.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "weapons_fixture.h"

namespace {

using PlayAudioAtPosTest = weapontest::WeaponScene;

// The pool is filled by load(), so its registry is checked before a sound is asked for.
TEST_F(PlayAudioAtPosTest, PlaysAtThePointOnAPooledEmitterThatSwitchesOffWhenTheClipEnds) {
    load();
    game::KrelObjectPool* pool = game::KrelObjectPool::instance(world());
    ASSERT_NE(pool, nullptr);
    ASSERT_FALSE(pool->objRegistry.empty());
    const auto clip = engine::findSound("dry_fire");
    ASSERT_TRUE(clip);
    engine::AudioSource* source = game::PlayAudioAtPos::PlayClipAt(world(), clip, {3, 1, 4}, 0.75f, 1, 1, 1, 500);
    ASSERT_NE(source, nullptr);
    // This reference is read again after the clip has ended, so the emitter has to outlive its
    // sound: it goes inactive rather than being destroyed.
    engine::SceneObject& emitter = source->object();
    EXPECT_TRUE(emitter.activeSelf());
    EXPECT_FLOAT_EQ(emitter.transform().position().x, 3);
    EXPECT_FLOAT_EQ(source->volume, 0.75f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_TRUE(source->isPlaying());
    // The extra tenth of a second leaves room for a switch-off that comes a few steps after the
    // clip's exact length.
    run(clip->length() + 0.1);
    EXPECT_FALSE(emitter.activeSelf());
    EXPECT_EQ(game::PlayAudioAtPos::PlayClipAt(world(), {}, {}, 1), nullptr) << "no clip, nothing played";
}

}  // namespace
