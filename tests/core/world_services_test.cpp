// The world hands out its services by type: each world its own, the latest of a type first.
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

struct Radio {
    int channel = 0;
};
struct Lamp {};

TEST(WorldServices, EachWorldHandsOutItsOwnServiceByType) {
    World a, b;
    Radio ra{1}, rb{2};
    Lamp lamp;
    EXPECT_EQ(a.service<Radio>(), nullptr);
    a.addService(ra);
    b.addService(rb);
    a.addService(lamp);
    EXPECT_EQ(a.service<Radio>(), &ra);
    EXPECT_EQ(b.service<Radio>(), &rb);
    EXPECT_EQ(a.service<Lamp>(), &lamp);
    EXPECT_EQ(b.service<Lamp>(), nullptr);
    a.removeService(ra);
    EXPECT_EQ(a.service<Radio>(), nullptr);
    EXPECT_EQ(a.service<Lamp>(), &lamp);
    EXPECT_EQ(b.service<Radio>(), &rb);
}

TEST(WorldServices, ASecondOfATypeStandsInUntilItGoes) {
    World world;
    Radio first{1}, second{2};
    world.addService(first);
    world.addService(second);
    EXPECT_EQ(world.service<Radio>(), &second);
    world.removeService(second);
    EXPECT_EQ(world.service<Radio>(), &first);
    world.removeService(second);  // twice is harmless
    EXPECT_EQ(world.service<Radio>(), &first);
}

}  // namespace
