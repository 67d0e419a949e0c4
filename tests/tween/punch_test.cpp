/*
 * Checks that a rotation punch is a passing shake that leaves nothing of itself behind. The tests
 * cover the three ways it can meet the object's rotation: running to its end, being stopped half
 * way, and sharing the rotation with another writer.
 */
#include <gtest/gtest.h>

#include "engine/math/quat.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

TEST(PunchRotation, ShakesAndSettlesBackWhereItWas) {
    TweenWorld w;
    Transform& t = w.object.transform();
    const Quat start = Quat::euler(0, 30, 0);
    t.setLocalRotation(start);
    punchRotation(w.object, {100, 0, 0}, 1.5f);
    float widest = 0;
    // 80 frames are 1.33 s of the 1.5 s punch; the 20 frames after the loop carry it past the end.
    for (int i = 0; i < 80; ++i) {
        w.frames(1);
        widest = std::max(widest, angle(t.localRotation(), start));
    }
    EXPECT_GT(widest, 30.0f);
    EXPECT_LT(widest, 100.0f);
    w.frames(20);
    EXPECT_TRUE(approximately(t.localRotation(), start, 1e-5f));
    EXPECT_EQ(tweenCount(w.object), 0u);
}

TEST(PunchRotation, StoppingGivesTheRotationBack) {
    TweenWorld w;
    Transform& t = w.object.transform();
    punchRotation(w.object, {20, 0, 0}, 2.0f);
    w.frames(5);
    EXPECT_GT(angle(t.localRotation(), Quat::identity), 1.0f);
    stopAllTweens(w.object);
    EXPECT_TRUE(approximately(t.localRotation(), Quat::identity, 1e-5f));
}

TEST(PunchRotation, TurnsOtherWritersMadeMeanwhileAreKept) {
    TweenWorld w;
    Transform& t = w.object.transform();
    punchRotation(w.object, {20, 0, 0}, 0.5f);
    w.frames(5);
    // Something else turns the object while the punch runs.
    t.setLocalRotation(t.localRotation() * Quat::euler(0, 0, 45));
    w.frames(60);
    // The punch takes back its own turn about x, leaving the 45 degrees about z.
    EXPECT_NEAR(angle(t.localRotation(), Quat::identity), 45.0f, 0.5f);
}

}  // namespace
}  // namespace tween_test
