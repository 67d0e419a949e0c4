/*
 * Sets up a clip's state from its asset and moves its play head or weight on request.
 */
#include "engine/anim/clip_state.h"

namespace engine {

// wrapMode is declared before clip_, so it is read before the pointer is moved away.
ClipState::ClipState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : wrapMode(clip->wrapMode), name_(std::move(name)), clip_(std::move(clip)) {}

void ClipState::setTime(double seconds) {
    time_ = seconds;
    placed_ = true;
}

double ClipState::normalizedTime() const { return clip_->length > 0.0f ? time_ / clip_->length : 0.0; }

void ClipState::setNormalizedTime(double normalized) { setTime(normalized * clip_->length); }

void ClipState::setWeight(float weight) {
    weight_ = weight;
    fading_ = false;
    stopWhenFaded_ = false;
}

}  // namespace engine
