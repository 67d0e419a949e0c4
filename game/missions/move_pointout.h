#pragma once
// A marker that bobs down and up for ever.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

class MovePointout : public engine::Component {
public:
    static constexpr float kDrop = 5.0f;
    static constexpr float kLegSeconds = 0.25f;

    float from_value = 0.0f;
    float to_value = 0.0f;

    void onCreate() override;

    static void describe(engine::TypeBuilder<MovePointout>& type);

private:
    void bounce(float towards);
    void setHeight(float y);
};

}  // namespace game
