#pragma once
// A component that walks its object over the navigation mesh to a destination, steering round
// other agents and obstacles. Each frame the crowd moves it and it writes its object's position
// (and, turning at angularSpeed, its rotation). Move it by warp(), not through the transform.
// Once arrived it holds the spot at speed 0: it is shoved, not steered, by agents passing by.
#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_crowd.h"

namespace engine {

class NavSystem;

class NavAgent : public Component {
public:
    float speed = 3.5f;             // metres per second
    float acceleration = 8.0f;      // metres per second squared
    float angularSpeed = 120.0f;    // degrees per second
    float stoppingDistance = 0.0f;  // arrives this far (along the path) from the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;     // turn the object toward its velocity

    static void describe(TypeBuilder<NavAgent>& type);

    // Asks for a path to the mesh point nearest target. False when the agent is not on the mesh
    // or target is nowhere near it. The path is found over the next frames (pathPending).
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Drops the path; the agent slows to a halt.
    void resetPath();

    // A stopped agent keeps its path but brakes to a halt; resume() walks on.
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }
    bool isStopped() const { return stopped_; }

    // Moves the agent to the mesh point nearest position at once, dropping its path. Off the mesh
    // the object goes to position and the agent waits there, off the mesh; a non-finite
    // position is refused and changes nothing.
    bool warp(Vec3 position);

    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    // A path is found and being walked (arriving clears it; an agent pushed off the spot it
    // arrived at walks back, with a path again meanwhile).
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to its end; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavSystem;
    NavAgentParams crowdParams() const;
    bool placed() const { return system_ && slot_ >= 0; }
    void forgetPath() { moving_ = holding_ = false; }

    NavSystem* system_ = nullptr;
    int slot_ = -1;  // in the system's crowd; -1 when not placed
    NavAgentParams sentParams_;
    Vec3 destination_;
    bool moving_ = false;   // walking toward the destination
    bool holding_ = false;  // arrived; walks back if pushed off its spot
    bool stopped_ = false;
};

}  // namespace engine
