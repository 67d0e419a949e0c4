/*
 * Moves the object's height in endless tweens, each finished leg starting the next with its
 * direction reversed.
 */
#include "game/missions/move_pointout.h"

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace game {

void MovePointout::describe(engine::TypeBuilder<MovePointout>& t) {
    t.field("from_value", &MovePointout::from_value).field("to_value", &MovePointout::to_value);
}

void MovePointout::onCreate() { bounce(-kDrop); }

// One leg from the current height by `towards`, then the other way.
void MovePointout::bounce(float towards) {
    // Each leg starts from the present height: from 10 the first runs down to 5, and the next from
    // 5 back to 10.
    from_value = transform().position().y;
    to_value = from_value + towards;
    engine::ValueTween leg;
    leg.from = from_value;
    leg.to = to_value;
    leg.duration = kLegSeconds;
    leg.update = [this](float y) { setHeight(y); };
    leg.complete = [this, towards] { bounce(-towards); };
    engine::tweenValue(object(), leg);
}

// The position is read afresh, so x and z changed by other code during a leg are kept.
void MovePointout::setHeight(float y) {
    engine::Vec3 position = transform().position();
    position.y = y;
    transform().setPosition(position);
}

}  // namespace game
