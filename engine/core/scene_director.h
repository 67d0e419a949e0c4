#pragma once
// Scene loading as the world sees it; the content layer provides it.
#include <memory>
#include <string_view>

namespace engine {

class World;

// Progress of a scene loaded in the background, from 0 to 1.
struct LoadProgress {
    float progress = 0.0f;
    bool done = false;
    bool failed = false;
};

class SceneDirector {
public:
    virtual ~SceneDirector() = default;
    // Asks for a scene to replace the current one at the end of this frame. False when unknown.
    virtual bool load(int buildIndex) = 0;
    virtual bool load(std::string_view sceneName) = 0;
    // Loads over several frames; the scene replaces the current one once progress reaches 1.
    virtual std::shared_ptr<const LoadProgress> loadInBackground(int buildIndex) = 0;
    virtual std::shared_ptr<const LoadProgress> loadInBackground(std::string_view sceneName) = 0;
    virtual int activeSceneIndex() const = 0;
    // Called by the world at the end of every frame, after removals.
    virtual void endOfFrame(World& world) = 0;
};

}  // namespace engine
