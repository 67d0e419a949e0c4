/*
 * Turns what is perceived each frame into held buttons, stick and mouse motion for the feeder, and
 * into pointer clicks for the input frame. beforeFrame serves the interface first, then play picks
 * a target and runs move, handleWeapon and aim in that order. The three share the target, the aim
 * error and lookGoal_, which the movement code fills and aim reads. Slow decisions such as path
 * planning, hunting and pick-up scans run on their own timers, and their results are kept in
 * members between frames. Ids, not pointers into the perception, carry an enemy from one frame to
 * the next.
 */
#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autopilot/world_view.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "engine/platform/input_frame.h"
#include "game/player/player_bindings.h"

namespace autopilot {

namespace {

namespace names = game::input_names;

// A person takes a moment to read a new button before pressing it.
constexpr double kReactionSeconds = 0.8;
constexpr double kButtonSearchSeconds = 0.1;
// Zombies heard (in the clear, off screen) within this are turned to.
constexpr float kHearing = 14;
// An enemy nearer than this makes a reload wait, unless the magazine is empty.
constexpr float kThreatNear = 8;
constexpr double kPlanSeconds = 0.3;
constexpr double kSwitchSeconds = 1.5;
constexpr double kReloadSeconds = 1.0;
constexpr double kUseSeconds = 1.2;
constexpr float kReachPickup = 1.6f;
// The nearest enemies (in a straight line) whose paths are compared for the hunt.
constexpr std::size_t kHuntCandidates = 4;
// A spot to shoot a stranded enemy from is looked for again after this.
constexpr double kVantageSeconds = 2.0;
// How far (up or down, from a roof to the street) a point is taken down to the mesh.
constexpr float kSnapToMesh = 4.0f;
// Where the way was found blocked: this far ahead of the player, kept clear by this much for this long.
constexpr float kBlockedAhead = 0.7f;
constexpr float kBlockedClearance = 0.9f;
constexpr double kBlockedMemorySeconds = 30.0;
// Stuck within 1.5 m of the last time, this soon after it: stuck in the same place.
constexpr double kStuckAgainSeconds = 8.0;

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

ViewAngles plus(ViewAngles a, ViewAngles b) { return {a.yaw + b.yaw, a.pitch + b.pitch}; }

// Null when the world has no nav system or the system has no mesh, so callers check before
// planning or walking.
const engine::NavMesh* navMesh(const engine::World& world) {
    const engine::NavSystem* nav = engine::NavSystem::of(world);
    return nav ? nav->navMesh() : nullptr;
}

}  // namespace

Autopilot::Autopilot(engine::World& world, engine::InputRig& rig, std::uint64_t seed)
    : world_(world), view_(world), feeder_(world, rig), aimError_(seed) {}

// The press lasts one frame, because beforeFrame empties the held set at its start. Returns false
// when the button was already held this frame.
bool Autopilot::tap(const std::string& button) { return feeder_.next.held.insert(button).second; }

// Zeroing the turn rate makes the hand start from rest when play resumes, instead of carrying on
// with an old swing.
void Autopilot::letGo() {
    feeder_.next.held.clear();
    feeder_.next.move = {};
    feeder_.next.look = {};
    turnHand_ = {};
    firedLastFrame_ = false;
}

void Autopilot::beforeFrame(engine::InputFrame& frame) {
    const engine::Clock& clock = world_.clock();
    const double now = clock.unscaledTime();
    // A zero frame time is replaced by 1/60 s, because turnStep gives no turn at all for zero
    // seconds.
    const float seconds = clock.unscaledDeltaTime() > 0 ? clock.unscaledDeltaTime() : 1.0f / 60.0f;
    // Held buttons and stick start empty, since the steps below only add to them. Look is left
    // alone here: aim overwrites it in play, and letGo clears it otherwise.
    feeder_.next.held.clear();
    feeder_.next.move = {};

    // Comes before the inPlay test so that buttons shown outside play can still be clicked.
    useInterface(now);
    const bool nextWasQueued = nextClickQueued_;
    finger_.addEvents(frame);
    // The mission counts as left once the finger has finished the click, not when the click is
    // queued. nextClickQueued_ stays true from then on, which also ends the button search for
    // good.
    if (nextWasQueued && !finger_.busy()) pressedNext_ = true;

    const Perception p = view_.lookAround(now);
    if (!p.inPlay) return letGo();
    play(p, now, seconds);
}

void Autopilot::useInterface(double now) {
    if (finger_.busy() || nextClickQueued_) return;
    // Buttons are looked for a few times a second: every button of the scene is walked.
    if (now - lastButtonSearch_ < kButtonSearchSeconds) return;
    lastButtonSearch_ = now;
    const std::optional<engine::Vec2> next = findScreenButton(world_, "Next", ButtonMatch::Exactly, true);
    const std::optional<engine::Vec2> skip = next ? std::nullopt : findScreenButton(world_, "Skip", ButtonMatch::Containing);
    const std::optional<engine::Vec2> button = next ? next : skip;
    if (!button) {
        // A button that vanishes restarts the reaction time, so the next one to appear is not
        // clicked at once.
        buttonSeenSince_ = -1;
        return;
    }
    if (buttonSeenSince_ < 0) buttonSeenSince_ = now;
    // A button first found at 10.0 s is clicked by the first search from 10.8 s on. The clock is
    // shared, so a change from Skip to Next between two searches does not restart it.
    if (now - buttonSeenSince_ < kReactionSeconds) return;
    finger_.click(*button);
    buttonSeenSince_ = -1;
    nextClickQueued_ = next.has_value();
}

void Autopilot::play(const Perception& p, double now, float seconds) {
    const std::optional<std::size_t> target = chooseTarget(p.enemies);
    const void* targetId = target ? p.enemies[*target].id : nullptr;
    // Compared by id, because the index of the same enemy can differ from one perception to the
    // next. target_ must be set before move, as walkTo reads it.
    if (targetId != target_) {
        target_ = targetId;
        aimError_.redraw();
    }
    // Cleared before move, which may set it again, and read by aim at the end. Running aim earlier
    // would lose this frame's goal.
    lookGoal_.reset();
    move(p, target, now);
    handleWeapon(p, target, now);
    aim(p, target, seconds);
}

// A target comes first, then an enemy heard, then the goal left by move, then the sweep. The aim
// error is added for a target alone. The sweep's goal stays 5 degrees ahead of the view, which at
// the default gain of 9 gives its 45 degrees a second.
void Autopilot::aim(const Perception& p, std::optional<std::size_t> target, float seconds) {
    ViewAngles goal;
    if (target) {
        goal = plus(anglesToward(p.eye, p.enemies[*target].aimPoint), aimError_.current());
    } else if (const auto heard = nearestHeard(p.enemies, kHearing)) {
        goal = anglesToward(p.eye, p.enemies[*heard].aimPoint);
    } else if (lookGoal_) {
        goal = *lookGoal_;
    } else {
        // Nothing to look at: a slow sweep round (about 45 degrees a second), the view level.
        goal = {p.view.yaw + 5.0f * scanDirection_, 0};
    }
    const ViewAngles turn = turnStep(turnHand_, angleError(p.view, goal), seconds, turnLimits_);
    feeder_.next.look = lookUnits(turn);
}

void Autopilot::handleWeapon(const Perception& p, std::optional<std::size_t> target, double now) {
    const HandState& hand = p.hand;
    bool threatNear = false;
    for (const SeenEnemy& e : p.enemies) threatNear = threatNear || (e.inClear && e.distance < kThreatNear);

    // While the switch timer still runs, control falls through to reloading and firing with the
    // weapon in hand. Otherwise the slot's screen button is clicked, or the next-weapon button is
    // tapped when there is no such button or the finger is busy.
    if (const std::optional<int> slot = weaponToDraw(hand, p.carried); slot && now - lastSwitch_ > kSwitchSeconds) {
        lastSwitch_ = now;
        const std::string button = slotButtonFor(world_, *slot);
        const std::optional<engine::Vec2> at = button.empty() ? std::nullopt : findScreenButton(world_, button);
        if (at && !finger_.busy())
            finger_.click(*at);
        else
            tap(std::string(names::kSelectNextWeapon));
        // The trigger is still updated with no wish to fire, so its state keeps up with the hand
        // although this frame returns early.
        trigger_.update(false, hand, now);
        firedLastFrame_ = false;
        return;
    }
    if (shouldReload(hand, threatNear) && now - lastReload_ > kReloadSeconds) {
        lastReload_ = now;
        tap(std::string(names::kReload));
        trigger_.update(false, hand, now);
        firedLastFrame_ = false;
        return;
    }

    bool wantFire = false;
    if (target) {
        const SeenEnemy& e = p.enemies[*target];
        const float reach = hand.melee ? hand.range + 0.3f : hand.range;
        // The view is measured against the same offset point that aim steers to, not the enemy's
        // true aim point. Leaving the offset out would hold fire whenever the error is larger than
        // the tolerance.
        const ViewAngles goal = plus(anglesToward(p.eye, e.aimPoint), aimError_.current());
        wantFire = e.distance <= reach && onTarget(angleError(p.view, goal), e.aimRadius, e.distance);
    }
    const bool fire = trigger_.update(wantFire, hand, now);
    if (fire) feeder_.next.held.insert(std::string(names::kFire));
    // Each pull of the trigger is aimed afresh, and misses its own way.
    if (fire && !firedLastFrame_) aimError_.redraw();
    // Remembered so that only the first frame of a pull redraws the error; a trigger held over
    // several frames keeps one offset.
    firedLastFrame_ = fire;
}

void Autopilot::move(const Perception& p, std::optional<std::size_t> target, double now) {
    MoveSituation s;
    for (const SeenEnemy& e : p.enemies)
        if (e.inClear) s.nearestEnemy = std::min(s.nearestEnemy, flatDistance(e.position, p.feet));
    if (target) {
        s.targetSeen = true;
        s.targetDistance = flatDistance(p.enemies[*target].position, p.feet);
    }
    s.meleeInHand = p.hand.drawn && p.hand.melee;
    s.meleeReach = p.hand.range;
    s.healthFraction = p.health / p.maxHealth;
    int gunRounds = 0;
    for (const CarriedWeapon& w : p.carried)
        if (!w.melee) gunRounds += w.rounds;
    // A magazine of 30 makes anything under 60 rounds low; one of 5 counts as 10, so the limit is
    // 20. Rounds of all carried guns are added up, blades left out.
    s.ammunitionLow = gunRounds < 2 * std::max(10, p.hand.magazineSize);

    // A pick-up just tried stays in the list until the next scan. The longer wait between uses
    // keeps it from being pressed twice in that time.
    if (now - lastPickupScan_ > 0.5) {
        lastPickupScan_ = now;
        pickups_ = findPickups(world_);
        std::erase_if(pickups_, [this](const SeenPickup& pick) {
            return std::find(pickupsTried_.begin(), pickupsTried_.end(), pick.id) != pickupsTried_.end();
        });
    }
    // Points into pickups_, so the list must not change for the rest of this call.
    const SeenPickup* wanted = nullptr;
    const bool wantHealth = s.healthFraction < MoveRules{}.lowHealth;
    for (const SeenPickup& pick : pickups_) {
        const bool useful = (pick.kind == PickupKind::Health && wantHealth) ||
                            (pick.kind == PickupKind::Ammunition && s.ammunitionLow);
        if (useful && (!wanted || flatDistance(pick.position, p.feet) < flatDistance(wanted->position, p.feet)))
            wanted = &pick;
    }
    s.healthPickupKnown = wanted && wanted->kind == PickupKind::Health;
    s.ammunitionPickupKnown = wanted && wanted->kind == PickupKind::Ammunition;

    const engine::NavMesh* mesh = navMesh(world_);
    if (mesh && now - lastHuntSearch_ > kPlanSeconds) {
        lastHuntSearch_ = now;
        searchPrey(p, *mesh, now);
    }
    // Looked up afresh each frame, since the search runs less often and the enemy may have left
    // the perception meanwhile.
    const SeenEnemy* prey = findEnemy(p, preyId_);
    const SeenEnemy* stranded = vantage_ ? findEnemy(p, vantageFor_) : nullptr;
    s.enemyToHunt = prey || stranded;

    // The unsticking clock runs only while the stick is pushed, from the frame it was pushed again.
    if (!pushing_) {
        progressMark_ = p.feet;
        progressMarkTime_ = now;
    }
    // walkTo sets this again when it really pushes the stick; the ways out before that leave it
    // false.
    pushing_ = false;
    mode_ = chooseMove(s);
    switch (mode_) {
        case MoveMode::Hold:
            return;
        case MoveMode::BackAway: {
            // A retreat is kept for the plan interval, then chosen anew. When none was found the
            // path is empty, so the search runs again next frame and walkTo has no corner to push
            // toward.
            if (now - lastPlan_ > kPlanSeconds || path_.empty()) {
                lastPlan_ = now;
                path_.clear();
                if (!mesh) return;
                std::vector<RetreatSpot> spots;
                std::vector<engine::NavPath> paths;
                for (const engine::Vec3& spot : retreatCandidates(p.feet, 5.0f)) {
                    engine::NavPath path = mesh->calculatePath(p.feet, spot);
                    // A complete path may still end away from the spot asked for, so its last
                    // corner must lie within half a metre. Spots and paths are filled in step,
                    // which lets one index serve both.
                    const bool reachable = path.status == engine::NavPathStatus::Complete && !path.corners.empty() &&
                                           flatDistance(path.corners.back(), spot) < 0.5f;
                    spots.push_back({spot, reachable, path.length});
                    paths.push_back(std::move(path));
                }
                std::vector<engine::Vec3> threats;
                for (const SeenEnemy& e : p.enemies)
                    if (e.inClear && flatDistance(e.position, p.feet) < 12) threats.push_back(e.position);
                if (const auto best = chooseRetreat(p.feet, threats, spots)) {
                    path_ = paths[*best].corners;
                    planGoal_ = spots[*best].position;
                }
            }
            return walkTo(p, planGoal_, now, 0.5f);
        }
        // chooseMove gives this mode only with a target seen, so the target can be dereferenced.
        // With a blade of reach 2 it starts beyond 1.6 m, while the walk stops at 1.2 m, so the
        // push lasts until the mode turns to Hold.
        case MoveMode::CloseIn:
            return walkTo(p, p.enemies[*target].position, now, s.meleeInHand ? s.meleeReach * 0.6f : 15.0f);
        case MoveMode::FetchPickup:
            if (!wanted) return;
            if (flatDistance(wanted->position, p.feet) <= kReachPickup) {
                lookGoal_ = anglesToward(p.eye, wanted->position);
                // The press waits until the view is within 6 degrees of the pick-up. It is then
                // marked as tried whatever comes of it, so one that cannot be taken does not hold
                // the player there.
                if (now - lastUse_ > kUseSeconds && angleBetween(p.view, *lookGoal_) < 6) {
                    lastUse_ = now;
                    tap(std::string(names::kUse));
                    pickupsTried_.push_back(wanted->id);
                }
                return;
            }
            return walkTo(p, wanted->position, now, kReachPickup * 0.6f);
        case MoveMode::Hunt: {
            // Seen from where it stands (not yet on screen): turned to, as a person turns to a sound.
            const SeenEnemy& hunted = prey ? *prey : *stranded;
            if (hunted.inClear) lookGoal_ = anglesToward(p.eye, hunted.aimPoint);
            if (prey) return walkTo(p, prey->position, now, prey->inClear ? 3.0f : 0.3f);
            return walkTo(p, *vantage_, now, 0.3f);
        }
        case MoveMode::Roam:
            if (!mesh) return;
            if (const auto centre = mesh->samplePosition((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 20.0f))
                return walkTo(p, centre->position, now, 2.0f);
            return;
    }
}

engine::Vec3 Autopilot::steerPast(const engine::NavMesh& mesh, engine::Vec3 from, engine::Vec3 corner, double now) {
    std::erase_if(blocked_, [now](const BlockedSpot& b) { return b.until < now; });
    if (blocked_.empty()) return corner;
    std::vector<engine::Vec3> spots;
    for (const BlockedSpot& b : blocked_) spots.push_back(b.position);
    const std::optional<engine::Vec3> via = detourAround(from, corner, spots, kBlockedClearance, scanDirection_);
    if (!via) return corner;
    // Only round it where the mesh has room: a point in a wall would lead into the wall.
    const auto onMesh = mesh.samplePosition(*via, kSnapToMesh);
    // A sample more than 0.2 m from the wanted point means the mesh has no room there, and the
    // walk keeps to the corner.
    if (!onMesh || flatDistance(onMesh->position, *via) > 0.2f) return corner;
    return onMesh->position;
}

// The result points into the perception passed in and is valid no longer than that.
const SeenEnemy* Autopilot::findEnemy(const Perception& p, const void* id) {
    if (!id) return nullptr;
    const auto it = std::find_if(p.enemies.begin(), p.enemies.end(), [id](const SeenEnemy& e) { return e.id == id; });
    return it == p.enemies.end() ? nullptr : &*it;
}

// The enemy to hunt: of the few nearest, the one the shortest path leads to. When the mesh leads
// to none of them (up on a roof, across a gap), a spot to shoot the nearest from instead.
void Autopilot::searchPrey(const Perception& p, const engine::NavMesh& mesh, double now) {
    preyId_ = nullptr;
    std::vector<const SeenEnemy*> byDistance;
    for (const SeenEnemy& e : p.enemies) byDistance.push_back(&e);
    std::sort(byDistance.begin(), byDistance.end(), [&](const SeenEnemy* a, const SeenEnemy* b) {
        return flatDistance(a->position, p.feet) < flatDistance(b->position, p.feet);
    });
    float shortest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < byDistance.size() && i < kHuntCandidates; ++i) {
        const engine::NavPath path = mesh.calculatePath(p.feet, byDistance[i]->position);
        // An enemy 5 m off with a 30 m path loses to one 9 m off with a 12 m path.
        if (path.status == engine::NavPathStatus::Complete && path.length < shortest) {
            shortest = path.length;
            preyId_ = byDistance[i]->id;
        }
    }
    if (preyId_ || byDistance.empty()) {
        vantage_.reset();
        return;
    }
    // A spot found is kept for two seconds while its enemy is still perceived. Without a spot the
    // search is repeated at each call.
    if (vantage_ && findEnemy(p, vantageFor_) && now - lastVantageSearch_ < kVantageSeconds) return;
    lastVantageSearch_ = now;
    vantage_.reset();
    for (std::size_t i = 0; i < byDistance.size() && i < kHuntCandidates && !vantage_; ++i) {
        vantage_ = findVantage(p, mesh, *byDistance[i]);
        // Set on each attempt, and the loop ends at the first spot found, so it names the enemy
        // that spot belongs to.
        vantageFor_ = byDistance[i]->id;
    }
}

std::optional<engine::Vec3> Autopilot::findVantage(const Perception& p, const engine::NavMesh& mesh,
                                                   const SeenEnemy& enemy) const {
    static constexpr float kRings[] = {3, 6, 10, 15};
    const auto floor = mesh.samplePosition(p.feet, kSnapToMesh);
    // The player's own eye height is carried over to each candidate, so sight is tested from where
    // the eye would be; 1.6 stands in when no floor is found.
    const float eyeAboveFloor = floor ? p.eye.y - floor->position.y : 1.6f;
    std::vector<VantageSpot> spots;
    for (const engine::Vec3& candidate : vantageCandidates(enemy.position, kRings)) {
        const auto onMesh = mesh.samplePosition(candidate, kSnapToMesh);
        if (!onMesh) continue;
        VantageSpot& spot = spots.emplace_back(VantageSpot{onMesh->position});
        spot.seesTarget = clearSight(world_, spot.position + engine::Vec3{0, eyeAboveFloor, 0}, enemy);
        // Spots without sight get no path, as chooseVantage passes over them anyway.
        if (!spot.seesTarget) continue;
        const engine::NavPath path = mesh.calculatePath(p.feet, spot.position);
        spot.reachable = path.status == engine::NavPathStatus::Complete && !path.corners.empty() &&
                         flatDistance(path.corners.back(), spot.position) < 0.5f;
        spot.pathLength = path.length;
    }
    const std::optional<std::size_t> best = chooseVantage(spots);
    return best ? std::optional(spots[*best].position) : std::nullopt;
}

void Autopilot::walkTo(const Perception& p, engine::Vec3 goal, double now, float stopWithin) {
    const engine::NavMesh* mesh = navMesh(world_);
    if (!mesh) return;
    if (flatDistance(p.feet, goal) <= stopWithin) return;
    // BackAway has already put its chosen path into path_, and planning here would replace it.
    // Other modes plan again after the interval, or at once when the goal has moved by more than a
    // metre.
    if (mode_ != MoveMode::BackAway && (now - lastPlan_ > kPlanSeconds || flatDistance(goal, planGoal_) > 1.0f)) {
        lastPlan_ = now;
        planGoal_ = goal;
        const engine::NavPath path = mesh->calculatePath(p.feet, goal);
        // A path that is not complete is still walked as far as it leads; only an invalid one
        // leaves nothing to follow.
        path_ = path.status == engine::NavPathStatus::Invalid ? std::vector<engine::Vec3>{} : path.corners;
    }
    const std::optional<std::size_t> corner = nextCorner(path_, p.feet);
    if (!corner) return;
    engine::Vec3 direction = steerPast(*mesh, p.feet, path_[*corner], now) - p.feet;

    // Pushing and not getting anywhere: a wall, a prop or a body in the way. The spot just ahead is
    // remembered, so the walk steers round it from now on; meanwhile a step aside, or, stuck there
    // again, back the way it came.
    if (now - progressMarkTime_ > 1.0) {
        if (flatDistance(p.feet, progressMark_) < 0.3f) {
            const bool again = flatDistance(p.feet, lastStuckAt_) < 1.5f && now - lastStuckTime_ < kStuckAgainSeconds;
            lastStuckAt_ = p.feet;
            lastStuckTime_ = now;
            // The lower bound avoids a division by zero when the point to push toward is right at
            // the feet.
            const float length = std::max(flatDistance(direction, {}), 1e-3f);
            const engine::Vec3 ahead{direction.x / length, 0, direction.z / length};
            blocked_.push_back({p.feet + ahead * kBlockedAhead, now + kBlockedMemorySeconds});
            // Flipping the side makes successive sidesteps alternate. The same sign picks the side
            // of a detour when the spot lies straight ahead, and the direction of the idle sweep.
            scanDirection_ = -scanDirection_;
            sidestepUntil_ = now + (again ? 1.0 : 0.7);
            // Heading along +Z with the sign now -1, the step goes toward -X for 0.7 s. Stuck
            // there again, it goes toward -Z for a full second.
            sidestepDirection_ = again ? ahead * -1.0f : engine::Vec3{ahead.z * scanDirection_, 0, -ahead.x * scanDirection_};
        }
        progressMark_ = p.feet;
        progressMarkTime_ = now;
    }
    if (now < sidestepUntil_) direction = sidestepDirection_;

    // The stick is relative to the view, so the direction is turned by the current yaw. This lets
    // the player walk one way while looking another.
    feeder_.next.move = stickToward(direction, p.view.yaw);
    pushing_ = true;
    // With nothing better to look at, the view follows the walk and stays level. A goal already
    // set by move is kept.
    if (!target_ && !lookGoal_) lookGoal_ = ViewAngles{anglesOf(direction).yaw, 0};
}

}  // namespace autopilot
