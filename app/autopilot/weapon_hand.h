#pragma once
// The hand on the weapon: when to pull the trigger (a tap per shot for semi-automatic weapons,
// held bursts for automatic ones), when to reload, and which weapon to draw when one runs dry.
#include <optional>
#include <span>
#include <string>

namespace autopilot {

struct HandState {
    bool drawn = false;      // the hand is ready (not switching)
    bool empty = false;      // nothing in it: the empty hands
    bool melee = false;      // a blade: no rounds, strikes at arm's length
    bool semiAuto = false;   // one shot a press
    bool reloading = false;
    int magazine = 0;        // rounds in it
    int magazineSize = 0;
    int spare = 0;
    float range = 100;       // metres its shots reach
    float fireInterval = 0.1f;  // seconds between shots
    int slot = 0;            // its place in the holder's order
};

struct CarriedWeapon {
    int slot = 0;
    std::string name;
    bool melee = false;
    int rounds = 0;  // magazine and spare together
};

// Dry: a gun with no round left in the magazine nor spare.
bool isDry(const HandState& hand);

// Reload when the magazine is empty and there are spare rounds, or when it is low (at most a
// third) and no enemy is near enough to hurt during the reload.
bool shouldReload(const HandState& hand, bool threatNear);

// The weapon to draw instead of the one in hand: the gun with the most rounds once the drawn one
// is dry (or the hands are empty), a blade when no gun has any, and back to a gun with rounds
// while a blade is drawn.
std::optional<int> weaponToDraw(const HandState& hand, std::span<const CarriedWeapon> carried);

// The trigger finger, one call a frame: whether "Fire" is held this frame. A semi-automatic
// weapon gets a one-frame tap per shot, no faster than it fires; an automatic one is held while
// the aim stays on, in bursts that let go now and then so the aim can settle.
class TriggerFinger {
public:
    bool update(bool wantFire, const HandState& hand, double now);

private:
    bool held_ = false;
    double lastPress_ = -1e9;
    double burstStart_ = -1e9;
};

inline constexpr double kBurstSeconds = 0.45;
inline constexpr double kBurstPauseSeconds = 0.15;

}  // namespace autopilot
