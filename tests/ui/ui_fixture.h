/*
 * Runs a small world with the interface system in it, so tests can build widgets and play pointer
 * input without a window. Input helpers such as press and move only queue events; frame steps the
 * world, which lets the interface read them, and then empties the queue. Click and dragPath queue
 * and step by themselves. Recorder stands at the far end: bound events call its operations, and it
 * keeps them as text in the order they ran.
 */
#pragma once
// A world with the interface running, and helpers to build widgets and drive the pointer.
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/input_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

// Records the operations bound interface events call.
class Recorder : public engine::Component {
public:
    // Never cleared here, so a test sees the calls since the recorder was made.
    std::vector<std::string> calls;
    void ping() { calls.push_back("Ping"); }
    void take(int v) { calls.push_back("Take " + std::to_string(v)); }
    void flag(bool v) { calls.push_back(std::string("Flag ") + (v ? "true" : "false")); }
    void amount(float v) { calls.push_back("Amount " + std::to_string(v)); }
    void name(std::string v) { calls.push_back("Name " + v); }
    // A null object is written as "null" instead of being followed.
    void objectArg(engine::SceneObject* o) { calls.push_back("Object " + (o ? o->name() : std::string("null"))); }
    // Bindings find operations by these strings, not by the method names: objectArg answers to
    // "Object".
    static void describe(engine::TypeBuilder<Recorder>& t) {
        t.operation("Ping", &Recorder::ping)
            .operation("Take", &Recorder::take)
            .operation("Flag", &Recorder::flag)
            .operation("Amount", &Recorder::amount)
            .operation("Name", &Recorder::name)
            .operation("Object", &Recorder::objectArg);
    }
};

class UiFixture {
public:
    UiFixture() {
        // Runs for each fixture in the same process, so registering a type again must do no harm.
        engine::registerUiTypes();
        engine::registerType<Recorder>("UiTestRecorder");
        world.addSystem(ui);
    }

    engine::Canvas& makeCanvas(const std::string& name, int sortOrder = 0) {
        engine::SceneObject& o = world.createObject(name);
        auto& c = o.addComponent<engine::Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    // A rectangle from the top-left of its parent, in reference pixels.
    engine::SceneObject& makeBox(const std::string& name, engine::SceneObject& parent, engine::Vec2 position,
                                 engine::Vec2 size) {
        engine::SceneObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<engine::RectTransform>();
        // With both anchors at one corner, sizeDelta is the plain size and the position is the
        // distance from the parent's top-left.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return o;
    }

    void frame() {
        world.step(1.0 / 60.0);
        // Without this the same press would be delivered again in the next frame.
        input.clear();
    }
    void press(engine::Vec2 p) { input.events.push_back(engine::input::MouseButtonEvent{engine::MouseButton::Left, true, p.x, p.y}); }
    void release(engine::Vec2 p) { input.events.push_back(engine::input::MouseButtonEvent{engine::MouseButton::Left, false, p.x, p.y}); }
    void move(engine::Vec2 p) { input.events.push_back(engine::input::MouseMoveEvent{p.x, p.y, 0, 0}); }
    void touch(long long finger, engine::TouchPhase phase, engine::Vec2 p) {
        input.events.push_back(engine::input::TouchEvent{finger, phase, p.x, p.y});
    }
    // Press and release at one point within one frame.
    void click(engine::Vec2 p) {
        press(p);
        // Both events share a frame, so the interface has to handle them in order, not just look
        // at the final button state.
        release(p);
        frame();
    }
    // Press, move in steps over several frames, release.
    void dragPath(engine::Vec2 from, engine::Vec2 to, int steps = 5) {
        press(from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step gives exactly 1, so the pointer ends on the target: 450 to 250 in five
            // steps goes 410, 370, 330, 290, 250.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            frame();
        }
        release(to);
        frame();
    }

    // The order matters: the system takes the address of the input, and the world, which uses the
    // system, is destroyed first.
    engine::InputFrame input;
    engine::UiSystem ui{&input};
    engine::World world;
};

}  // namespace uitest
