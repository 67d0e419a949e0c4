#pragma once
// A test component that writes every hook and operation it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace coretest {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

class Recorder : public engine::Component {
public:
    std::string label = "r";
    int hits = 0;
    float lastArgument = 0.0f;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Hit() { ++hits; note("Hit"); }
    void Damage(float amount) { lastArgument = amount; note("Damage"); }

    static void describe(engine::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).operation("Hit", &Recorder::Hit).operation("Damage", &Recorder::Damage);
    }

    void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

// Registers the test types and clears the journal.
inline void resetJournal() {
    engine::registerType<Recorder>("Recorder");
    journal().clear();
}

// The journal without the per-frame hooks, which most tests do not care about.
inline std::vector<std::string> lifecycle() {
    std::vector<std::string> out;
    for (const auto& e : journal())
        if (!e.ends_with(":update") && !e.ends_with(":late") && !e.ends_with(":fixed")) out.push_back(e);
    return out;
}

}  // namespace coretest
