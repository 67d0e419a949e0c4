#pragma once
// The health bar above a character: its length is the share of health left, its text
// "current/total"; bar and text turn to face the camera every frame.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class FacingtoCanera : public engine::Component {
public:
    float power = 1;
    float TotalPoint = 200;
    float hitpoint = 200;
    engine::Ref<engine::SceneObject> TextPower;
    std::string text;  // what TextPower shows

    void powerbarset(float value);

    void onCreate() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<FacingtoCanera>& type);
};

// The bar's fill for a health and a full health [Limit: full > 0, else empty], within 0 to 1.
float healthBarFill(float hitpoint, float totalPoint);

}  // namespace game
