#pragma once
// Blends the values many clips give the same properties, then writes each property once.
// Contributions come layer by layer, the highest-priority layer first: each layer takes its
// share of the weight still free, and what no layer claims keeps the property's rest value.
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;
class Component;
struct FieldInfo;

class PoseMixer {
public:
    // One slot per binding of `clip`, found under `root`; -1 where the target or field is missing.
    std::vector<int> bind(SceneObject& root, const AnimationClip& clip);
    // Forgets every binding; slots handed out before are no longer valid.
    void clear();

    void beginFrame();
    void add(int slot, float value, float weight);
    // Closes the contributions of one layer, scaled by its weight.
    void endLayer(float layerWeight = 1.0f);
    // Writes every property some layer claimed this frame.
    void apply();

    std::size_t slotCount() const { return slots_.size(); }

private:
    struct Slot {
        AnimatedProperty property = AnimatedProperty::PositionX;
        int transformTarget = -1;  // index into transforms_, for transform properties
        Ref<Component> component;  // for fields
        const FieldInfo* field = nullptr;
        float rest = 0.0f;
        float layerSum = 0.0f;
        float layerWeighted = 0.0f;
        float blended = 0.0f;
        float free = 1.0f;
    };
    struct TransformTarget {
        Ref<SceneObject> object;
        int slots[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
        // The angles written last, reused while nobody else turns the object, so that
        // unanimated axes do not jump between equivalent Euler forms.
        bool wroteRotation = false;
        Vec3 lastEuler{};
        Quat lastRotation = Quat::identity;
    };

    int slotFor(SceneObject& target, const ClipBinding& binding, std::string_view clipName);
    void applyTransform(TransformTarget& target);

    std::vector<Slot> slots_;
    std::vector<TransformTarget> transforms_;
};

}  // namespace engine
