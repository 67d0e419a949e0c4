#pragma once
// Creating objects from content templates by name, as the world sees it; the content layer
// provides it, so components can make effects, screens and pick-ups without knowing content.
#include <string_view>

namespace engine {

class SceneObject;
class World;

class TemplateFactory {
public:
    virtual ~TemplateFactory() = default;
    // A new instance under `parent` (a root when null), or null with the reason logged.
    virtual SceneObject* instantiate(World& world, std::string_view templateName, SceneObject* parent,
                                     bool active) = 0;
};

}  // namespace engine
