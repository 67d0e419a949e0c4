/*
 * Turns weighted clip values into one write per property. bind() maps each clip binding to a slot,
 * shared by clips that animate the same property, and notes the value found there as its rest. A
 * frame then runs beginFrame(), add() for each sampled curve, endLayer() after each layer from the
 * top down, and apply() last. The slots carry the running sums between these calls, and what stays
 * free at the end is filled from the rest value.
 */
#include "engine/anim/pose_mixer.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// Relies on the transform properties being numbered in X, Y, Z triples: value 4 gives axis 1,
// which is Y.
int axisOf(AnimatedProperty p) { return static_cast<int>(p) % 3; }

float readTransform(const Transform& t, AnimatedProperty p) {
    const int axis = axisOf(p);
    switch (p) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ:
            return t.localPosition()[axis];
        case AnimatedProperty::EulerX:
        case AnimatedProperty::EulerY:
        case AnimatedProperty::EulerZ:
            return t.localEulerAngles()[axis];
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ:
            return t.localScale()[axis];
        case AnimatedProperty::Field:
            break;
    }
    return 0.0f;
}

}  // namespace

std::vector<int> PoseMixer::bind(SceneObject& root, const AnimationClip& clip) {
    std::vector<int> out;
    out.reserve(clip.bindings.size());
    for (const ClipBinding& binding : clip.bindings) {
        SceneObject* target = binding.path.empty() ? &root : root.findChild(binding.path);
        if (!target) {
            logWarning("Clip \"" + clip.name + "\" animates \"" + binding.path + "\", which \"" + root.name() +
                       "\" does not have");
            // The -1 keeps the result in step with clip.bindings, so callers can use one index for
            // both; add() ignores it.
            out.push_back(-1);
            continue;
        }
        out.push_back(slotFor(*target, binding, clip.name));
    }
    return out;
}

int PoseMixer::slotFor(SceneObject& target, const ClipBinding& binding, std::string_view clipName) {
    if (binding.property != AnimatedProperty::Field) {
        auto it = std::find_if(transforms_.begin(), transforms_.end(),
                               [&](const TransformTarget& t) { return t.object.get() == &target; });
        if (it == transforms_.end()) {
            transforms_.push_back({});
            transforms_.back().object = &target;
            it = transforms_.end() - 1;
        }
        // Clips sharing a property get the same slot, and the rest value is read only when that
        // slot is made, before its first write.
        int& slot = it->slots[static_cast<int>(binding.property)];
        if (slot < 0) {
            Slot s;
            s.property = binding.property;
            s.transformTarget = static_cast<int>(it - transforms_.begin());
            s.rest = readTransform(target.transform(), binding.property);
            slots_.push_back(s);
            slot = static_cast<int>(slots_.size()) - 1;
        }
        return slot;
    }

    Component* component = target.getComponent(binding.typeName);
    const FieldInfo* field = component ? component->type()->field(binding.fieldName) : nullptr;
    if (!field || !field->writeFloat) {
        logWarning("Clip \"" + std::string(clipName) + "\" animates " + binding.typeName + "." + binding.fieldName +
                   " on \"" + target.name() + "\", which has no such number field");
        return -1;
    }
    // Fields have no fixed table like slots[9], so an existing slot is found by matching both
    // field and component.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].field == field && slots_[i].component.get() == component) return static_cast<int>(i);
    Slot s;
    s.property = AnimatedProperty::Field;
    s.component = component;
    s.field = field;
    s.rest = field->readFloat ? field->readFloat(*component) : 0.0f;
    slots_.push_back(s);
    return static_cast<int>(slots_.size()) - 1;
}

void PoseMixer::clear() {
    slots_.clear();
    transforms_.clear();
}

void PoseMixer::beginFrame() {
    for (Slot& s : slots_) {
        s.blended = 0.0f;
        s.free = 1.0f;
        s.layerSum = 0.0f;
        s.layerWeighted = 0.0f;
    }
}

void PoseMixer::add(int slot, float value, float weight) {
    if (slot < 0 || weight <= 0.0f) return;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.layerSum += weight;
    s.layerWeighted += weight * value;
}

void PoseMixer::endLayer(float layerWeight) {
    const float w = std::clamp(layerWeight, 0.0f, 1.0f);
    for (Slot& s : slots_) {
        if (s.layerSum <= 0.0f) continue;
        // Weights above 1 within a layer are normalised; below 1 they leave room for lower layers.
        const float claimed = std::min(s.layerSum, 1.0f);
        // Two clips at weight 1 giving 10 and 20 come to 30 / 2 = 15; one clip at 0.25 giving 8
        // adds 2 and claims a quarter.
        const float value = s.layerSum > 1.0f ? s.layerWeighted / s.layerSum : s.layerWeighted;
        // With a top layer of weight 0.5 giving 10 and a base giving 2, blended becomes 5 and free
        // 0.5, then 5 + 0.5 * 2 = 6 with nothing left free.
        s.blended += s.free * w * value;
        s.free *= 1.0f - w * claimed;
        s.layerSum = 0.0f;
        s.layerWeighted = 0.0f;
    }
}

void PoseMixer::apply() {
    for (TransformTarget& t : transforms_) applyTransform(t);
    for (Slot& s : slots_) {
        // A slot still wholly free was claimed by no layer and is not written, which leaves other
        // code free to set that field.
        if (s.property != AnimatedProperty::Field || s.free >= 1.0f) continue;
        if (Component* c = s.component.get()) s.field->writeFloat(*c, s.blended + s.free * s.rest);
    }
}

void PoseMixer::applyTransform(TransformTarget& target) {
    SceneObject* object = target.object.get();
    if (!object) return;
    Transform& transform = object->transform();
    // out keeps the current value when this returns false, so axes no clip claims are written back
    // unchanged.
    const auto claimed = [&](int property, float& out) {
        const int slot = target.slots[property];
        if (slot < 0) return false;
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (s.free >= 1.0f) return false;
        out = s.blended + s.free * s.rest;
        return true;
    };

    for (int group = 0; group < 3; ++group) {
        Vec3 v;
        switch (group) {
            case 0: v = transform.localPosition(); break;
            case 1:
                v = target.wroteRotation && transform.localRotation() == target.lastRotation
                        ? target.lastEuler
                        : transform.localEulerAngles();
                break;
            default: v = transform.localScale(); break;
        }
        bool any = false;
        // claimed() stands first so that it runs for all three axes; the other way round, || would
        // skip the axes after the first claimed one.
        for (int axis = 0; axis < 3; ++axis) any = claimed(group * 3 + axis, v[axis]) || any;
        if (!any) continue;
        switch (group) {
            case 0: transform.setLocalPosition(v); break;
            case 1:
                transform.setLocalEulerAngles(v);
                target.wroteRotation = true;
                target.lastEuler = v;
                // Read back from the transform, so the next frame's comparison is with the value
                // it holds.
                target.lastRotation = transform.localRotation();
                break;
            default: transform.setLocalScale(v); break;
        }
    }
}

}  // namespace engine
