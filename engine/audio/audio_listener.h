#pragma once
// Where the world is heard from: its object's position and facing. One listener counts at a time
// (the one enabled last); with none, the world is heard from the origin facing +Z.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

class AudioSystem;

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    AudioSystem* registeredWith_ = nullptr;
};

}  // namespace engine
