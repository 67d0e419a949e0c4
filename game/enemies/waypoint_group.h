#pragma once
// A patrol route: the group object's direct children, in their order in the hierarchy.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class WaypointGroup : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> wayPoints;
    bool drawWaypoints = false;  // the editor's drawing of the route; nothing at run time

    void onCreate() override;
    void onStart() override;

    static void describe(engine::TypeBuilder<WaypointGroup>& type);

private:
    void collectWayPoints();
};

}  // namespace game
