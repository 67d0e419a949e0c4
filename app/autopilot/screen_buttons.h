#pragma once
// The buttons a player could press on the screen now, found as a player finds them: by what
// they say or are called, shown, switched on and not covered; and a finger that clicks one
// through the frame's pointer events, as a mouse click does.
#include <optional>
#include <string_view>

#include "engine/math/vec.h"

namespace engine {
class World;
struct InputFrame;
}  // namespace engine

namespace autopilot {

enum class ButtonMatch { Exactly, Containing };

// The centre, in screen pixels, of a button whose object name or label reads `label` (letter
// case aside); with `inWindow`, only a button inside an open modal window.
std::optional<engine::Vec2> findScreenButton(const engine::World& world, std::string_view label,
                                             ButtonMatch match = ButtonMatch::Exactly, bool inWindow = false);

// A left click: the press goes into one frame's events, the release into the next.
class ClickingFinger {
public:
    void click(engine::Vec2 at);
    bool busy() const { return stage_ != Stage::Idle; }
    // Adds this frame's part of the click to the frame's events.
    void addEvents(engine::InputFrame& frame);

private:
    enum class Stage { Idle, Press, Release };
    Stage stage_ = Stage::Idle;
    engine::Vec2 at_;
};

}  // namespace autopilot
