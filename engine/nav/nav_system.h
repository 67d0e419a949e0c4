#pragma once
// The world's navigation: its mesh and the crowd that moves every enabled agent once per frame.
// Create it after the world and let it go first; agents and obstacles find it through of().
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class World;
class NavCrowd;
class NavAgent;
class NavMeshObstacle;

struct NavCrowdSettings {
    int initialCapacity = 128;   // crowd slots; the crowd grows when they run out
    float maxAgentRadius = 1.0f;  // also how far from the mesh an agent may stand and still be placed
};

class NavSystem final : public WorldSystem {
public:
    explicit NavSystem(World& world, NavCrowdSettings settings = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // The system serving this world, if one was made.
    static NavSystem* of(const World& world);

    // A new mesh (a level loaded): every agent is placed again where its object stands, and keeps
    // its destination. Null takes every agent off the mesh.
    void setNavMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* navMesh() const { return mesh_.get(); }

    // Moves every agent dt seconds along; the frame calls it with the frame's game time. A failure
    // inside is logged once and ends this update, never the frame.
    void update(float dt);
    void beginFrame(World& world) override;

    std::size_t agentCount() const { return agents_.size(); }
    std::size_t obstacleCount() const { return obstacles_.size(); }
    int crowdCapacity() const;

    // Called by the components as they are enabled and disabled.
    void attach(NavAgent& agent);
    void detach(NavAgent& agent);
    void attach(NavMeshObstacle& obstacle);
    void detach(NavMeshObstacle& obstacle);
    NavCrowd* crowd() const { return crowd_.get(); }
    // Takes the agent off the crowd and sets it down again nearest position.
    bool warp(NavAgent& agent, Vec3 position);

private:
    void moveCrowd(float dt);
    void reportFailure(std::string_view what);
    void rebuildCrowd(int capacity);
    void place(NavAgent& agent);
    void place(NavMeshObstacle& obstacle);
    void unplace(NavMeshObstacle& obstacle);
    void syncObstacle(NavMeshObstacle& obstacle);
    void finishAgentFrame(NavAgent& agent, float dt);
    // The agent's speed, less where it must brake to halt at the end of its path, and 0 while it
    // holds the spot it arrived at.
    float plannedSpeed(NavAgent& agent, float speed, float dt);

    World& world_;
    NavCrowdSettings settings_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    bool failureReported_ = false;
};

}  // namespace engine
