/*
 * Gives each voice index a Voice record that start, update and stop overwrite, with no sound made;
 * voices_.at throws for an index outside the fixed capacity.
 */
#include "engine/audio/silent_backend.h"

#include <algorithm>

namespace engine {

SilentBackend::SilentBackend(int voices) : voices_(static_cast<std::size_t>(std::max(0, voices))) {}

void SilentBackend::start(int voice, const VoiceStart& start, const VoiceMix& mix) {
    Voice& v = voices_.at(static_cast<std::size_t>(voice));
    v.playing = true;
    v.start = start;
    v.mix = mix;
}

void SilentBackend::update(int voice, const VoiceMix& mix, bool loop) {
    Voice& v = voices_.at(static_cast<std::size_t>(voice));
    v.mix = mix;
    v.start.loop = loop;
}

void SilentBackend::stop(int voice) {
    Voice& v = voices_.at(static_cast<std::size_t>(voice));
    v.playing = false;
    // Releases only the clip; the last mix and loop flag stay readable.
    v.start.clip.reset();
}

}  // namespace engine
