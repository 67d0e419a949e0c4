#pragma once
// The crowd of DetourCrowd, by slot. Internal to engine/nav: the library types stay in nav_crowd.cpp.
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/nav/nav_spacing.h"

class dtCrowd;
class dtNavMeshQuery;

namespace engine {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    bool steers = true;  // avoids others and keeps apart; off for obstacles

    friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

enum class NavTargetState { None, Pending, Valid, Failed };

class NavCrowd {
public:
    NavCrowd(const NavMesh& mesh, int capacity, float maxAgentRadius);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int capacity() const { return capacity_; }
    int used() const { return used_; }
    const NavMesh& mesh() const { return mesh_; }

    // Places an agent at the mesh point nearest position; -1 when the crowd is full.
    int add(Vec3 position, const NavAgentParams& params);
    void remove(int slot);
    void setParams(int slot, const NavAgentParams& params);
    // Snaps target onto the mesh within extents and asks for a path there.
    bool requestTarget(int slot, Vec3 target, Vec3 extents, Vec3& snapped);
    void resetTarget(int slot);
    // Holds a slot still at a point, out of the crowd's own movement but seen by every agent's avoidance.
    void pin(int slot, Vec3 position);

    // Steers and moves every agent, then parts those left standing inside one another.
    void update(float dt);

    Vec3 position(int slot) const;
    Vec3 velocity(int slot) const;
    bool onMesh(int slot) const;
    bool onOffMeshLink(int slot) const;
    NavTargetState targetState(int slot) const;
    bool pathPartial(int slot) const;
    // Straight-line distance to the end of the current path: a lower bound of remainingDistance.
    float directDistanceToEnd(int slot) const;
    // Along the path's corners to its end; 0 without a path.
    float remainingDistance(int slot) const;

private:
    void keepApart();

    const NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* spacingQuery_ = nullptr;  // slides parted agents along the mesh
    NavSpacer spacer_;
    std::vector<NavDisc> discs_;
    std::vector<int> discSlots_;
    int capacity_ = 0;
    int used_ = 0;
};

}  // namespace engine
