/*
 * Keeps the lists of enabled agents and obstacles and mirrors them into a crowd that exists only
 * while there is a mesh. Each frame the obstacles are synced, changed agent settings are sent, the
 * crowd steps, and the results are written back to the agents' transforms. Slots belong to one
 * crowd: a rebuild voids them all and places everything again from the two lists, so a component
 * must be listed before a rebuild can count it. An agent with a destination is either moving or
 * holding the spot it reached, and plannedSpeed and finishAgentFrame switch it between the two.
 */
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"

namespace engine {
namespace {

// With no stopping distance an agent has arrived this close to the end of its path.
constexpr float arrivalTolerance = 0.05f;
// An agent that has arrived walks back once pushed this much further off its spot.
constexpr float holdSlack = 0.3f;

NavAgentParams obstacleParams(float radius, float height) { return {radius, height, 0.0f, 0.0f, false}; }

}  // namespace

NavSystem::NavSystem(World& world, NavCrowdSettings settings) : world_(world), settings_(settings) {
    // rebuildCrowd grows the capacity by doubling, and doubling 0 would never reach the number
    // needed.
    settings_.initialCapacity = std::max(settings_.initialCapacity, 1);
    // Written as a negated test so that NaN is replaced too, along with zero and negative radii.
    if (!(settings_.maxAgentRadius > 0.0f)) settings_.maxAgentRadius = 1.0f;
    if (of(world)) logWarning("navigation: a second navigation system replaces the first for this world");
    world_.addService(*this);
    world_.addSystem(*this);
    // Agents enabled before the system existed join now.
    for (NavMeshObstacle* o : world_.findComponents<NavMeshObstacle>())
        if (o->isActiveAndEnabled()) attach(*o);
    for (NavAgent* a : world_.findComponents<NavAgent>())
        if (a->isActiveAndEnabled()) attach(*a);
}

// Components can outlive the system, so their links to it are cleared; an obstacle disabled later
// then finds system_ null and makes no call. The crowd is destroyed before the system lets go of
// the mesh, because crowd_ is declared after mesh_.
NavSystem::~NavSystem() {
    for (NavAgent* a : agents_) {
        a->system_ = nullptr;
        a->slot_ = -1;
        a->forgetPath();
    }
    for (NavMeshObstacle* o : obstacles_) {
        o->system_ = nullptr;
        o->slots_.clear();
    }
    world_.removeSystem(*this);
    world_.removeService(*this);
}

NavSystem* NavSystem::of(const World& world) { return world.service<NavSystem>(); }

int NavSystem::crowdCapacity() const { return crowd_ ? crowd_->capacity() : 0; }

void NavSystem::setNavMesh(std::shared_ptr<const NavMesh> mesh) {
    // Read before the reset, so a crowd that has grown keeps its size across a change of mesh.
    const int capacity = crowd_ ? crowd_->capacity() : settings_.initialCapacity;
    crowd_.reset();  // before the mesh it walks on can go
    mesh_ = std::move(mesh);
    rebuildCrowd(capacity);
}

// Replaces the crowd with one of at least the given capacity, or with none when there is no mesh.
// If building the new one throws, crowd_ stays null and later updates return at once.
void NavSystem::rebuildCrowd(int capacity) {
    crowd_.reset();
    for (NavAgent* a : agents_) a->slot_ = -1;
    for (NavMeshObstacle* o : obstacles_) o->slots_.clear();
    if (!mesh_) {
        for (NavAgent* a : agents_) a->forgetPath();
        return;
    }
    // Counts every listed component, as all are placed again. With 300 needed, a capacity of 128
    // doubles to 256 and then 512.
    std::size_t needed = agents_.size();
    for (const NavMeshObstacle* o : obstacles_) needed += o->circles().size();
    while (static_cast<std::size_t>(capacity) < needed) capacity *= 2;
    crowd_ = std::make_unique<NavCrowd>(*mesh_, capacity, settings_.maxAgentRadius);
    for (NavMeshObstacle* o : obstacles_) place(*o);
    for (NavAgent* a : agents_) {
        place(*a);
        Vec3 snapped;
        // The new crowd knows no targets, so agents on their way or holding a spot ask for theirs
        // again; one that gets no slot or no target drops its path.
        if ((a->moving_ || a->holding_) &&
            !(a->placed() && crowd_->requestTarget(a->slot_, a->destination_, NavMesh::defaultQueryExtents, snapped)))
            a->forgetPath();
    }
}

void NavSystem::attach(NavAgent& agent) {
    if (agent.system_ == this) return;
    agent.system_ = this;
    agent.forgetPath();
    // Listed before the capacity check, because rebuildCrowd places only what is in the list.
    agents_.push_back(&agent);
    if (!crowd_) return;
    if (crowd_->used() + 1 > crowd_->capacity())
        rebuildCrowd(crowd_->capacity() * 2);
    else
        place(agent);
}

void NavSystem::detach(NavAgent& agent) {
    if (agent.system_ != this) return;
    if (crowd_ && agent.slot_ >= 0) crowd_->remove(agent.slot_);
    agent.slot_ = -1;
    agent.forgetPath();
    agent.system_ = nullptr;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavSystem::attach(NavMeshObstacle& obstacle) {
    if (obstacle.system_ == this) return;
    obstacle.system_ = this;
    obstacles_.push_back(&obstacle);
    if (!crowd_) return;
    // A box may need several slots at once. If doubling is still too little, rebuildCrowd goes on
    // doubling until all fit.
    if (crowd_->used() + static_cast<int>(obstacle.circles().size()) > crowd_->capacity())
        rebuildCrowd(crowd_->capacity() * 2);
    else
        place(obstacle);
}

void NavSystem::detach(NavMeshObstacle& obstacle) {
    if (obstacle.system_ != this) return;
    unplace(obstacle);
    obstacle.system_ = nullptr;
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

void NavSystem::place(NavAgent& agent) {
    // Remembered so that moveCrowd can tell when the settings differ from what the crowd was last
    // given.
    agent.sentParams_ = agent.crowdParams();
    agent.slot_ = crowd_->add(agent.transform().position(), agent.sentParams_);
    if (agent.slot_ < 0) {
        logWarning("navigation: the crowd is full; agent on \"" + agent.object().name() + "\" left off the mesh");
        return;
    }
    // Moves the object to where the crowd set it down; an agent that found no mesh nearby stays
    // where it stands.
    if (crowd_->onMesh(agent.slot_)) agent.transform().setPosition(crowd_->position(agent.slot_));
}

bool NavSystem::warp(NavAgent& agent, Vec3 position) {
    // Must come before place, which reads the position from the transform. Without a crowd the
    // object still moves, but the result is false.
    agent.transform().setPosition(position);
    agent.forgetPath();
    if (!crowd_) return false;
    if (agent.slot_ >= 0) crowd_->remove(agent.slot_);
    place(agent);
    return agent.placed() && crowd_->onMesh(agent.slot_);
}

void NavSystem::place(NavMeshObstacle& obstacle) {
    const float height = obstacle.worldHeight();
    for (const NavObstacleCircle& c : obstacle.circles()) {
        const int slot = crowd_->add(c.centre, obstacleParams(c.radius, height));
        // Leaves fewer slots than circles, a mismatch that makes the next syncObstacle place the
        // obstacle afresh.
        if (slot < 0) break;
        crowd_->pin(slot, c.centre);
        obstacle.slots_.push_back(slot);
    }
}

void NavSystem::unplace(NavMeshObstacle& obstacle) {
    if (crowd_)
        for (int slot : obstacle.slots_) crowd_->remove(slot);
    obstacle.slots_.clear();
}

// Brings the crowd's circles in line with the obstacle as it is now. While the count stays the
// same the slots are updated in place; a box stretched from 4 by 1 to 6 by 1 goes from four
// circles to six and is placed again.
void NavSystem::syncObstacle(NavMeshObstacle& obstacle) {
    const std::vector<NavObstacleCircle> circles = obstacle.circles();
    if (circles.size() != obstacle.slots_.size()) {
        // Frees the old slots first, so they don't count against the capacity checked next.
        unplace(obstacle);
        if (crowd_->used() + static_cast<int>(circles.size()) > crowd_->capacity())
            rebuildCrowd(crowd_->capacity() * 2);
        else
            place(obstacle);
        return;
    }
    const float height = obstacle.worldHeight();
    for (std::size_t i = 0; i < circles.size(); ++i) {
        crowd_->setParams(obstacle.slots_[i], obstacleParams(circles[i].radius, height));
        crowd_->pin(obstacle.slots_[i], circles[i].centre);
    }
}

void NavSystem::beginFrame(World& world) { update(world.clock().deltaTime()); }

void NavSystem::update(float dt) {
    // A paused frame, with dt 0, changes nothing; the negated test turns away NaN as well.
    if (!crowd_ || !(dt > 0.0f)) return;
    // The crowd can fail to be rebuilt (memory runs out): agents stop, the frame goes on.
    try {
        moveCrowd(dt);
    } catch (const std::exception& e) {
        reportFailure(e.what());
    } catch (...) {
        reportFailure("an unknown error");
    }
}

void NavSystem::reportFailure(std::string_view what) {
    if (failureReported_) return;
    // Stays set for the life of the system, so a failure that repeats each frame logs one line.
    failureReported_ = true;
    logError("navigation: the crowd update failed (" + std::string(what) + "); agents may stand still");
}

void NavSystem::moveCrowd(float dt) {
    // Comes first because a sync may rebuild the crowd and give every agent a new slot. The
    // rebuild leaves obstacles_ itself unchanged, so this loop can go on.
    for (NavMeshObstacle* o : obstacles_) syncObstacle(*o);
    for (NavAgent* a : agents_) {
        if (!a->placed()) continue;
        NavAgentParams params = a->crowdParams();
        params.maxSpeed = plannedSpeed(*a, params.maxSpeed, dt);
        if (params != a->sentParams_) {
            crowd_->setParams(a->slot_, params);
            a->sentParams_ = params;
        }
    }
    crowd_->update(dt);
    for (NavAgent* a : agents_) finishAgentFrame(*a, dt);
}

float NavSystem::plannedSpeed(NavAgent& agent, float speed, float dt) {
    if (!(agent.moving_ || agent.holding_) || !(speed > 0.0f)) return speed;
    const bool onPath = crowd_->targetState(agent.slot_) == NavTargetState::Valid && !crowd_->onOffMeshLink(agent.slot_);
    const float stopAt = std::max(agent.stoppingDistance, 0.0f);
    if (agent.holding_) {
        // With a stopping distance of 1 an agent arrives within 1.05 but sets off again only
        // beyond 1.3, so small shoves don't flip it between holding and moving. Both distances
        // must exceed the slack.
        if (!onPath || crowd_->directDistanceToEnd(agent.slot_) - stopAt <= holdSlack ||
            crowd_->remainingDistance(agent.slot_) - stopAt <= holdSlack)
            return 0.0f;
        agent.holding_ = false;
        agent.moving_ = true;
    }
    if (!onPath) return speed;
    // Brake a little gentler than the agent can, so it halts at the stopping distance, not past it.
    const float braking = std::max(agent.acceleration, 0.01f) * 0.9f;
    // At speed 6, acceleration 10 and dt 0.02, braking is 9 and the distance 36 / 18 + 0.12 =
    // 2.12; the last term allows for one more frame at full speed.
    const float brakingDistance = speed * speed / (2.0f * braking) + speed * dt;
    if (crowd_->directDistanceToEnd(agent.slot_) - stopAt > brakingDistance) return speed;
    // Clamped because an agent already inside its stopping distance would give the square root a
    // negative number.
    const float left = std::max(crowd_->remainingDistance(agent.slot_) - stopAt, 0.0f);
    // With 0.5 left and braking 9 this gives 3 + 0.05. The small addition keeps the agent creeping
    // forward at the very end, where the root falls to 0.
    return std::min(speed, std::sqrt(2.0f * braking * left) + arrivalTolerance);
}

void NavSystem::finishAgentFrame(NavAgent& agent, float dt) {
    if (!agent.placed() || !crowd_->onMesh(agent.slot_)) return;
    const int slot = agent.slot_;
    if (agent.moving_ || agent.holding_) {
        const NavTargetState state = crowd_->targetState(slot);
        if (state == NavTargetState::Failed || state == NavTargetState::None) {
            agent.forgetPath();
        } else if (agent.moving_ && state == NavTargetState::Valid && !crowd_->onOffMeshLink(slot)) {
            // Arrived: the crowd keeps the target, at speed 0, so the agent holds its spot.
            const float arriveWithin = std::max(agent.stoppingDistance, 0.0f) + arrivalTolerance;
            // The path distance is checked too, as an agent can be close to the end in a straight
            // line and still have a long way round to walk.
            if (crowd_->directDistanceToEnd(slot) <= arriveWithin && crowd_->remainingDistance(slot) <= arriveWithin) {
                agent.moving_ = false;
                agent.holding_ = true;
            }
        }
    }
    Transform& transform = agent.transform();
    // Overwrites whatever else moved the object since the last frame; use warp to move an agent by
    // hand.
    transform.setPosition(crowd_->position(slot));
    if (!agent.updateRotation || !(agent.angularSpeed > 0.0f)) return;
    const Vec3 velocity = crowd_->velocity(slot);
    const Vec3 heading{velocity.x, 0.0f, velocity.z};
    // Below a speed of 0.1 the direction is mostly jitter, and a zero heading has none, so the
    // agent keeps its facing.
    if (heading.sqrMagnitude() < 0.01f) return;
    transform.setRotation(rotateTowards(transform.rotation(), Quat::lookRotation(heading), agent.angularSpeed * dt));
}

}  // namespace engine
