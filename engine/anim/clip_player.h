#pragma once
// Plays named clips on its object: play, cross-fade, blend, stop and rewind by name, with a
// speed, time, weight, layer and wrap mode per clip. The pose is written after the after-frame hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_assets.h"
#include "engine/anim/clip_state.h"
#include "engine/anim/pose_mixer.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

// Which other clips a play or cross-fade stops.
enum class PlayMode { StopSameLayer, StopAll };

class ClipPlayer : public Component {
public:
    // Content: the clips it knows, the one it starts with, and whether it starts by itself.
    std::vector<Asset<ClipAsset>> clips;
    Asset<ClipAsset> clip;
    bool playAutomatically = true;
    bool unscaledTime = false;  // run on unscaled time, so it moves at time scale 0

    ClipPlayer();
    ~ClipPlayer() override;
    static void describe(TypeBuilder<ClipPlayer>& type);

    // Adds a clip under its own name or another; a name given again replaces the clip.
    // Null for a null clip, which is warned about and ignored.
    ClipState* addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void removeClip(std::string_view name);
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }
    ClipState* state(std::string_view name) { return find(name); }
    const ClipState* state(std::string_view name) const { return find(name); }
    std::size_t clipCount() const { return states_.size(); }

    // Plays at full weight from where its play head is (a stopped clip starts from its
    // beginning) and stops others. False, with a warning, for an unknown name.
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool play();  // the default clip
    // Fades the clip in to full weight over fadeLength seconds and the others out, stopping them.
    bool crossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades one clip towards a weight, leaving the others as they are.
    bool blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);

    // Stopping rewinds.
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    // Writes the pose of the clips as they stand, without moving time.
    void sample();
    // Moves every playing clip on by `seconds` of game time and writes the pose; the frame does this.
    void advance(float seconds);

    void onCreate() override;
    void onStart() override;
    void onLateUpdate() override;

private:
    ClipState* find(std::string_view name) const;
    ClipState* findOrWarn(std::string_view name) const;
    void start(ClipState& s);
    void halt(ClipState& s);
    void stopOthers(const ClipState& keep, PlayMode mode);
    void fadeTo(ClipState& s, float target, float fadeLength, bool stopWhenFaded);
    void writePose();
    void fireEvents();

    std::vector<std::unique_ptr<ClipState>> states_;
    PoseMixer mixer_;
    struct PendingEvent {
        std::shared_ptr<const AnimationClip> clip;  // keeps the event alive while it is dispatched
        const AnimationEvent* event;
    };
    std::vector<PendingEvent> pendingEvents_;
    std::vector<int> layerScratch_;  // the layers being written, kept so a frame's pose costs no heap
};

}  // namespace engine
