#pragma once
// On the level's "otherobject": what a skipped intro leaves behind, removed and silenced.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class Skip : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> DeleteGameobject;
    std::vector<engine::Ref<engine::AudioSource>> SkipSound;

    void SkipF();

    static void describe(engine::TypeBuilder<Skip>& type);
};

}  // namespace game
