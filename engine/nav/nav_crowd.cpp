#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {
namespace {

constexpr int maxRemainingCorners = 256;
// Sweeps of the parting pass each update: enough for a crowd pressing on one goal to stay apart.
constexpr int spacingPasses = 16;
constexpr int spacingRounds = 2;
// A parted agent that ends further than this (squared, metres) from where it was pushed met a wall.
constexpr float wallStopSq = 1e-6f;
// Search nodes of the parting pass's query: it only slides agents along the surface.
constexpr int spacingQueryNodes = 64;

const float* raw(const Vec3& v) { return &v.x; }
Vec3 vec(const float* f) { return {f[0], f[1], f[2]}; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtCrowdAgentParams toDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxSpeed = p.maxSpeed;
    d.maxAcceleration = p.maxAcceleration;
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    // No separation: it pushes every neighbour within the query range away, so agents would drift
    // off their goals; avoidance and the crowd's overlap resolution keep them apart.
    d.separationWeight = 0.0f;
    d.updateFlags = p.steers ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                                   DT_CROWD_OPTIMIZE_TOPO
                             : 0;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxAgentRadius) : mesh_(mesh), capacity_(capacity) {
    crowd_ = dtAllocCrowd();
    spacingQuery_ = dtAllocNavMeshQuery();
    if (!crowd_ || !crowd_->init(capacity, maxAgentRadius, &mesh.detourMesh()) || !spacingQuery_ ||
        dtStatusFailed(spacingQuery_->init(&mesh.detourMesh(), spacingQueryNodes))) {
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(spacingQuery_);
        throw std::runtime_error("navigation: could not set up a crowd of " + std::to_string(capacity));
    }
    // A medium-quality adaptive sampling: smooth enough in crowds, cheap enough for hundreds.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() {
    dtFreeNavMeshQuery(spacingQuery_);
    dtFreeCrowd(crowd_);
}

int NavCrowd::add(Vec3 position, const NavAgentParams& params) {
    if (!finite(position)) position = Vec3{};  // a broken transform must not reach the library
    const dtCrowdAgentParams d = toDetour(params);
    const int slot = crowd_->addAgent(raw(position), &d);
    if (slot >= 0) ++used_;
    return slot;
}

void NavCrowd::remove(int slot) {
    crowd_->removeAgent(slot);
    --used_;
}

void NavCrowd::setParams(int slot, const NavAgentParams& params) {
    const dtCrowdAgentParams d = toDetour(params);
    crowd_->updateAgentParameters(slot, &d);
}

bool NavCrowd::requestTarget(int slot, Vec3 target, Vec3 extents, Vec3& snapped) {
    if (!finite(target)) return false;
    const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
    dtPolyRef ref = 0;
    float onMesh[3];
    if (dtStatusFailed(query->findNearestPoly(raw(target), raw(extents), crowd_->getFilter(0), &ref, onMesh)) || !ref)
        return false;
    if (!crowd_->requestMoveTarget(slot, ref, onMesh)) return false;
    snapped = vec(onMesh);
    return true;
}

void NavCrowd::resetTarget(int slot) { crowd_->resetMoveTarget(slot); }

void NavCrowd::pin(int slot, Vec3 position) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
    if (!ag) return;
    // The crowd moves only walking agents, yet lists every active one as a neighbour to avoid.
    ag->state = DT_CROWDAGENT_STATE_INVALID;
    dtVcopy(ag->npos, raw(position));
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

void NavCrowd::update(float dt) {
    crowd_->update(dt, nullptr);
    keepApart();
}

void NavCrowd::keepApart() {
    discs_.clear();
    discSlots_.clear();
    for (int slot = 0; slot < crowd_->getAgentCount(); ++slot) {
        const dtCrowdAgent* ag = crowd_->getAgent(slot);
        if (!ag->active) continue;
        // Pinned obstacles and agents off the mesh or on a link hold their place.
        const bool movable = ag->state == DT_CROWDAGENT_STATE_WALKING;
        discs_.push_back({ag->npos[0], ag->npos[1], ag->npos[2], ag->params.radius, ag->params.height, movable});
        discSlots_.push_back(slot);
    }
    // A second round holds still the agents a wall stopped, so their neighbours take the whole push.
    for (int round = 0; round < spacingRounds; ++round) {
        spacer_.spread(discs_, spacingPasses);
        for (std::size_t i = 0; i < discs_.size(); ++i) {
            NavDisc& d = discs_[i];
            dtCrowdAgent* ag = crowd_->getEditableAgent(discSlots_[i]);
            if (!d.movable || (d.x == ag->npos[0] && d.z == ag->npos[2])) continue;
            const float parted[3] = {d.x, ag->npos[1], d.z};
            // Along the surface, so a push against a wall slides instead of leaving the mesh.
            if (!ag->corridor.movePosition(parted, spacingQuery_, crowd_->getFilter(0))) continue;
            dtVcopy(ag->npos, ag->corridor.getPos());
            if (dtVdist2DSqr(ag->npos, parted) > wallStopSq) d.movable = false;
            d.x = ag->npos[0];
            d.y = ag->npos[1];
            d.z = ag->npos[2];
        }
    }
}

Vec3 NavCrowd::position(int slot) const { return vec(crowd_->getAgent(slot)->npos); }
Vec3 NavCrowd::velocity(int slot) const { return vec(crowd_->getAgent(slot)->vel); }

bool NavCrowd::onMesh(int slot) const { return crowd_->getAgent(slot)->state != DT_CROWDAGENT_STATE_INVALID; }

bool NavCrowd::onOffMeshLink(int slot) const { return crowd_->getAgent(slot)->state == DT_CROWDAGENT_STATE_OFFMESH; }

NavTargetState NavCrowd::targetState(int slot) const {
    switch (crowd_->getAgent(slot)->targetState) {
        case DT_CROWDAGENT_TARGET_VALID: return NavTargetState::Valid;
        case DT_CROWDAGENT_TARGET_FAILED: return NavTargetState::Failed;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavTargetState::Pending;
        default: return NavTargetState::None;
    }
}

bool NavCrowd::pathPartial(int slot) const { return crowd_->getAgent(slot)->partial; }

float NavCrowd::directDistanceToEnd(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    return dtVdist(ag->npos, ag->corridor.getTarget());
}

float NavCrowd::remainingDistance(int slot) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot);
    if (ag->corridor.getPathCount() == 0) return 0.0f;
    float corners[maxRemainingCorners * 3];
    int count = 0;
    crowd_->getNavMeshQuery()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                ag->corridor.getPathCount(), corners, nullptr, nullptr, &count,
                                                maxRemainingCorners);
    float length = 0.0f;
    const float* from = ag->npos;
    for (int i = 0; i < count; ++i) {
        length += dtVdist(from, &corners[i * 3]);
        from = &corners[i * 3];
    }
    return length;
}

}  // namespace engine
