#pragma once
// The component that runs an object's tweens; tween.h is the way to start them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenRunner final : public Component {
public:
    TweenId add(ValueTween tween);
    TweenId addPunch(Vec3 amountDegrees, float duration, TweenTime time);
    void stopAll();
    bool stop(TweenId id);
    std::size_t count() const;

    void onUpdate() override;

private:
    enum class Kind : std::uint8_t { Value, Punch };
    struct Running {
        TweenId id = 0;
        Kind kind = Kind::Value;
        ValueTween value;
        Ref<Component> receiver;
        bool hasReceiver = false;  // calls go to `receiver`, not to the object
        Vec3 punchAmount{};
        Vec3 punchOffset{};  // the offset applied now, taken back before the next one
        std::uint64_t startFrame = 0;
        double elapsed = 0;
        bool finished = false;
        bool warnedNoReceiver = false;
    };
    TweenId start(Running running);
    // Advances one tween; false once it is over.
    void advance(Running& r, float seconds);
    void deliver(Running& r, float value);
    void complete(Running& r);
    void applyPunch(Running& r, Vec3 offset);
    void end(Running& r);

    std::vector<Running> running_;
    std::vector<Running> started_;  // begun while the list was being walked
    bool walking_ = false;
    TweenId nextId_ = 1;
};

}  // namespace engine
