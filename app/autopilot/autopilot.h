#pragma once
// The autopilot: plays a mission as a person would, through the input rig alone. Before each
// frame it looks at the world as the last frame left it (world_view.h), decides where to go
// (navigation.h), where to look (aiming.h) and what the weapon hand does (weapon_hand.h), and
// hands the rig its stick, mouse motion and buttons (rig_feeder.h). Interface buttons (the
// intro's skip, the slot buttons, the completion window's next) are clicked with the pointer.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/autopilot/aiming.h"
#include "app/autopilot/navigation.h"
#include "app/autopilot/perception.h"
#include "app/autopilot/rig_feeder.h"
#include "app/autopilot/screen_buttons.h"
#include "app/autopilot/weapon_hand.h"
#include "app/autopilot/world_view.h"

namespace engine {
class InputRig;
class NavMesh;
class World;
struct InputFrame;
}  // namespace engine

namespace autopilot {

class Autopilot {
public:
    // `seed` makes its aim's misses; the same seed plays the same run.
    Autopilot(engine::World& world, engine::InputRig& rig, std::uint64_t seed);

    // Decides the next frame's input from the world as it stands; pointer clicks go into `frame`.
    void beforeFrame(engine::InputFrame& frame);

    // The completion window's next button has been clicked: the mission is over for it.
    bool pressedNext() const { return pressedNext_; }

private:
    void useInterface(double now);
    void play(const Perception& p, double now, float seconds);
    void aim(const Perception& p, std::optional<std::size_t> target, float seconds);
    void handleWeapon(const Perception& p, std::optional<std::size_t> target, double now);
    void move(const Perception& p, std::optional<std::size_t> target, double now);
    void searchPrey(const Perception& p, const engine::NavMesh& mesh, double now);
    std::optional<engine::Vec3> findVantage(const Perception& p, const engine::NavMesh& mesh,
                                            const SeenEnemy& enemy) const;
    static const SeenEnemy* findEnemy(const Perception& p, const void* id);
    void walkTo(const Perception& p, engine::Vec3 goal, double now, float stopWithin);
    // The point to push toward on the way to `corner`: the corner, or a step round a spot where the
    // way was found blocked.
    engine::Vec3 steerPast(const engine::NavMesh& mesh, engine::Vec3 from, engine::Vec3 corner, double now);
    void letGo();
    bool tap(const std::string& button);

    engine::World& world_;
    WorldView view_;
    RigFeeder feeder_;
    ClickingFinger finger_;
    AimError aimError_;
    TurnHand turnHand_;
    TurnLimits turnLimits_;
    TriggerFinger trigger_;
    bool pressedNext_ = false;
    bool nextClickQueued_ = false;

    // What it has in mind from frame to frame.
    const void* target_ = nullptr;
    std::optional<ViewAngles> lookGoal_;  // where to look when no enemy is seen
    double buttonSeenSince_ = -1;
    double lastButtonSearch_ = -1e9;
    double lastReload_ = -1e9;
    double lastSwitch_ = -1e9;
    double lastUse_ = -1e9;
    double lastPlan_ = -1e9;
    double lastPickupScan_ = -1e9;
    double lastHuntSearch_ = -1e9;
    const void* preyId_ = nullptr;  // the enemy hunted along the mesh
    // An enemy no path leads to, and the spot to shoot it from.
    const void* vantageFor_ = nullptr;
    std::optional<engine::Vec3> vantage_;
    double lastVantageSearch_ = -1e9;
    bool firedLastFrame_ = false;
    MoveMode mode_ = MoveMode::Hold;
    std::vector<engine::Vec3> path_;
    engine::Vec3 planGoal_;
    std::vector<SeenPickup> pickups_;
    std::vector<const void*> pickupsTried_;
    // Unsticking: where it stood a second ago while pushing the stick.
    engine::Vec3 progressMark_;
    double progressMarkTime_ = 0;
    bool pushing_ = false;  // the stick was pushed last frame
    struct BlockedSpot {
        engine::Vec3 position;
        double until = 0;  // forgotten then
    };
    std::vector<BlockedSpot> blocked_;  // where pushing got it nowhere, in a straight line
    engine::Vec3 lastStuckAt_;
    double lastStuckTime_ = -1e9;
    double sidestepUntil_ = -1;
    engine::Vec3 sidestepDirection_;
    float scanDirection_ = 1;
};

}  // namespace autopilot
