#pragma once
// One clip on a clip player: where its play head is, how fast it moves, and how much it counts.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

class ClipState {
public:
    ClipState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }

    bool playing() const { return playing_; }

    // Seconds since the clip's start, unwrapped: past the length while looping, negative when
    // a backward play runs past the start. Setting it moves the play head without firing events
    // on the way; an event where it lands fires on the next step.
    double time() const { return time_; }
    void setTime(double seconds);
    // Time over length: 2.5 is halfway through the third loop.
    double normalizedTime() const;
    void setNormalizedTime(double normalized);

    // Seconds of clip per second of game time; negative plays backwards.
    float speed = 1.0f;
    // Clips on higher layers take their weight before lower ones.
    int layer = 0;
    WrapMode wrapMode = WrapMode::Once;

    float weight() const { return weight_; }
    // Sets the weight at once, ending any fade.
    void setWeight(float weight);

private:
    friend class ClipPlayer;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<int> slots_;  // one pose-mixer slot per binding, once bound
    bool bound_ = false;
    bool playing_ = false;
    bool placed_ = true;  // the play head was just put where it is
    double time_ = 0.0;
    float weight_ = 0.0f;
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second
    bool stopWhenFaded_ = false;
};

}  // namespace engine
