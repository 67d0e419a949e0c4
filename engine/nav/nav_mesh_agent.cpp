/*
 * Ties a component to one slot in the navigation system's crowd. Enabling attaches it to the
 * world's NavSystem when there is one, and disabling or destroying detaches it. Path requests and
 * the queries here go through that slot, so they give false or zero while the agent is not placed.
 * The moving_ flag and the crowd's target state together decide what hasPath and pathPending
 * report.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"

namespace engine {
namespace {

// The finite test comes first because std::max(NaN, floor) would return NaN; infinity falls back
// to the floor too. A radius of -1 with a floor of 0.01 gives 0.01.
float atLeast(float value, float floor) { return std::isfinite(value) ? std::max(value, floor) : floor; }

}  // namespace

void NavAgent::describe(TypeBuilder<NavAgent>& type) {
    type.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("updateRotation", &NavAgent::updateRotation)
        .operation("Stop", &NavAgent::stop)
        .operation("Resume", &NavAgent::resume)
        .operation("ResetPath", &NavAgent::resetPath);
}

NavAgentParams NavAgent::crowdParams() const {
    // A stop is expressed as a top speed of 0 and does not touch the target, so resume() needs no
    // new path request.
    return {atLeast(radius, 0.01f), atLeast(height, 0.01f), stopped_ ? 0.0f : atLeast(speed, 0.0f),
            atLeast(acceleration, 0.0f), true};
}

bool NavAgent::setDestination(Vec3 target) {
    if (!placed() || !system_->crowd()->onMesh(slot_)) return false;
    Vec3 snapped;
    if (!system_->crowd()->requestTarget(slot_, target, NavMesh::defaultQueryExtents, snapped)) return false;
    // Reached only when the crowd accepted the target, so a refused request leaves the old
    // destination and flags as they were.
    destination_ = snapped;
    moving_ = true;
    holding_ = false;
    return true;
}

void NavAgent::resetPath() {
    if (placed()) system_->crowd()->resetTarget(slot_);
    forgetPath();
}

bool NavAgent::warp(Vec3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    if (system_) return system_->warp(*this, position);
    // Without a system there is no mesh to snap to: the object still moves, but the result is
    // false.
    transform().setPosition(position);
    return false;
}

bool NavAgent::isOnNavMesh() const { return placed() && system_->crowd()->onMesh(slot_); }

bool NavAgent::isOnOffMeshLink() const { return placed() && system_->crowd()->onOffMeshLink(slot_); }

bool NavAgent::hasPath() const {
    return placed() && moving_ && system_->crowd()->targetState(slot_) == NavTargetState::Valid;
}

bool NavAgent::pathPending() const {
    return placed() && moving_ && system_->crowd()->targetState(slot_) == NavTargetState::Pending;
}

float NavAgent::remainingDistance() const { return hasPath() ? system_->crowd()->remainingDistance(slot_) : 0.0f; }

Vec3 NavAgent::velocity() const { return placed() ? system_->crowd()->velocity(slot_) : Vec3{}; }

void NavAgent::onEnable() {
    if (NavSystem* system = NavSystem::of(world())) system->attach(*this);
}

void NavAgent::onDisable() {
    if (system_) system_->detach(*this);
}

void NavAgent::onDestroy() {
    if (system_) system_->detach(*this);
}

}  // namespace engine
