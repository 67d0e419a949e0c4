#pragma once
// Replays an input script into the rig, frame by frame.
#include <map>
#include <vector>

#include "engine/input/input_rig.h"
#include "engine/input/input_script.h"

namespace engine {

class KeyboardMouseSource;
class World;

class ScriptPlayer {
public:
    ScriptPlayer(InputRig& rig, KeyboardMouseSource& keys);

    void start(InputScript script);
    // Lets go of everything the script holds and forgets it.
    void stop();
    bool playing() const { return cursor_ < script_.events.size() || !tapsToRelease_.empty(); }
    double elapsed() const { return elapsed_; }

    // One frame that lasted `seconds` of unscaled time: every event now due, in file order.
    void advance(double seconds, World& world);

private:
    void apply(const ScriptEvent& e, World& world);
    void hold(ButtonId button);
    void letGo(ButtonId button);

    InputRig& rig_;
    KeyboardMouseSource& keys_;
    InputScript script_;
    std::size_t cursor_ = 0;
    double elapsed_ = 0;
    std::map<ButtonId, bool> held_;
    std::vector<ButtonId> tapsToRelease_;
    std::vector<AxisId> axesSet_;
};

}  // namespace engine
