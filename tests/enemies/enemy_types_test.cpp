#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "game/enemies/register_enemies.h"

namespace {

// Registering the enemies registers everything below them too, and twice is harmless.
TEST(EnemyTypes, RegisterWithTheSubsystemsBelow) {
    game::registerEnemyTypes();
    game::registerEnemyTypes();
    for (const char* name : {"WeaponBehavior", "krelplayer", "AmmoText"}) EXPECT_NE(engine::types().find(name), nullptr) << name;
}

}  // namespace
