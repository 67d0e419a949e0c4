/*
 * Gives content tests components whose decoded fields and hook calls can be inspected afterwards.
 * resetProbes has to run before content that names these types is loaded, since it registers them
 * under their JSON names and empties the journal. Loading then fills the fields listed in
 * describe, and the hooks append "label:event" lines to the journal, which is shared by the whole
 * process. Comparing those lines shows which hooks ran and in what order.
 */
#pragma once
// Test-only component types with one field of every kind, writing their hooks into a journal.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace contenttest {

// Content may give the number instead of the name, so the order matters: Calm is 0 and Angry is 1.
enum class Mood { Calm, Angry };
struct MeshKind {
    static constexpr const char* kind = "mesh";
};

// A static local of an inline function is a single object across all files that include this
// header. It is returned by reference so that callers can clear it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// The component a Probe's component reference points at.
class Partner : public engine::Component {
public:
    int id = 0;
    static void describe(engine::TypeBuilder<Partner>& t) { t.field("id", &Partner::id); }
};

class Probe : public engine::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool armed = false;
    std::string label = "probe";
    Mood mood = Mood::Calm;
    engine::Vec3 offset{};
    engine::Color tint{};
    std::vector<int> ammo;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Partner> partner;
    engine::Asset<engine::TemplateAsset> spawn;
    engine::Asset<MeshKind> mesh;
    // When set, creation records whether this object can be found then.
    std::string lookFor;

    // With lookFor set, a second line follows "create", such as "first:sees Second yes".
    void onCreate() override {
        note("create");
        if (!lookFor.empty()) note(std::string("sees ") + lookFor + (world().find(lookFor) ? " yes" : " no"));
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Tick() { note("Tick"); }

    static void describe(engine::TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("armed", &Probe::armed)
            .field("label", &Probe::label)
            .field("mood", &Probe::mood)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("ammo", &Probe::ammo)
            .field("target", &Probe::target)
            .field("partner", &Probe::partner)
            .field("spawn", &Probe::spawn)
            .field("mesh", &Probe::mesh)
            .field("lookFor", &Probe::lookFor)
            .operation("Tick", &Probe::Tick);
    }

    // The label is read at the moment of the call, so one changed before a hook runs already shows
    // in that hook's line.
    void note(const std::string& what) const { journal().push_back(label + ":" + what); }
};

// Registers the test types once and clears the journal.
inline void resetProbes() {
    engine::registerType<Partner>("Partner");
    engine::registerType<Probe>("Probe");
    journal().clear();
}

}  // namespace contenttest

// This stands outside contenttest because a template of namespace engine cannot be specialized
// from inside an unrelated namespace.
template <>
struct engine::EnumNames<contenttest::Mood> {
    static constexpr std::pair<std::string_view, contenttest::Mood> values[] = {{"Calm", contenttest::Mood::Calm},
                                                                                {"Angry", contenttest::Mood::Angry}};
};
