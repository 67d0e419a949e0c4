#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_system.h"

namespace engine {
namespace {

float atLeast(float value, float floor) { return std::isfinite(value) ? std::max(value, floor) : floor; }

}  // namespace

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& type) {
    type.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .operation("Stop", &NavMeshAgent::stop)
        .operation("Resume", &NavMeshAgent::resume)
        .operation("ResetPath", &NavMeshAgent::resetPath);
}

NavAgentParams NavMeshAgent::crowdParams() const {
    return {atLeast(radius, 0.01f), atLeast(height, 0.01f), stopped_ ? 0.0f : atLeast(speed, 0.0f),
            atLeast(acceleration, 0.0f), true};
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!placed() || !system_->crowd()->onMesh(slot_)) return false;
    Vec3 snapped;
    if (!system_->crowd()->requestTarget(slot_, target, NavMesh::defaultQueryExtents, snapped)) return false;
    destination_ = snapped;
    moving_ = true;
    holding_ = false;
    return true;
}

void NavMeshAgent::resetPath() {
    if (placed()) system_->crowd()->resetTarget(slot_);
    forgetPath();
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    if (system_) return system_->warp(*this, position);
    transform().setPosition(position);
    return false;
}

bool NavMeshAgent::isOnNavMesh() const { return placed() && system_->crowd()->onMesh(slot_); }

bool NavMeshAgent::isOnOffMeshLink() const { return placed() && system_->crowd()->onOffMeshLink(slot_); }

bool NavMeshAgent::hasPath() const {
    return placed() && moving_ && system_->crowd()->targetState(slot_) == NavTargetState::Valid;
}

bool NavMeshAgent::pathPending() const {
    return placed() && moving_ && system_->crowd()->targetState(slot_) == NavTargetState::Pending;
}

float NavMeshAgent::remainingDistance() const { return hasPath() ? system_->crowd()->remainingDistance(slot_) : 0.0f; }

Vec3 NavMeshAgent::velocity() const { return placed() ? system_->crowd()->velocity(slot_) : Vec3{}; }

void NavMeshAgent::onEnable() {
    if (NavSystem* system = NavSystem::of(world())) system->attach(*this);
}

void NavMeshAgent::onDisable() {
    if (system_) system_->detach(*this);
}

void NavMeshAgent::onDestroy() {
    if (system_) system_->detach(*this);
}

}  // namespace engine
