#include "game/enemies/waypoint_group.h"

#include "engine/core/scene_object.h"

namespace game {

void WaypointGroup::describe(engine::TypeBuilder<WaypointGroup>& t) {
    t.field("wayPoints", &WaypointGroup::wayPoints).field("drawWaypoints", &WaypointGroup::drawWaypoints);
}

// Characters placed in the scene pick their first waypoint when they are enabled, before any
// start hook runs, so the route is there from creation on.
void WaypointGroup::onCreate() { collectWayPoints(); }

void WaypointGroup::onStart() { collectWayPoints(); }

void WaypointGroup::collectWayPoints() {
    wayPoints.clear();
    for (engine::SceneObject* child : object().children()) wayPoints.emplace_back(child);
}

}  // namespace game
