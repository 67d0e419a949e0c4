/*
 * Connects one world's input devices to its rig. Each frame beginFrame clears the rig's edges,
 * routes the frame's events in arrival order, runs the due script events and then updates the rig,
 * so later steps see what earlier ones pressed. A left click is offered first to the touch
 * controls, then to the interface, and reaches the mouse bindings only if neither takes it. The
 * system registers itself with the world when constructed and leaves it when destroyed, so the
 * world must outlive it.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/input_frame.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Merges several lambdas into one callable whose overloads std::visit picks by event type. An
// event type without a matching handler fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the lambdas be listed in braces without naming their types.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

// The sources and the script player keep a reference to rig_ and look names up in it, so rig_ must
// stay declared before them in the class.
InputSystem::InputSystem(World& world, const InputFrame& frame, const InputBindings& bindings)
    : world_(world),
      frame_(frame),
      rig_(makeInputRig(bindings)),
      keyboardMouse_(rig_, bindings),
      pads_(rig_, bindings),
      touch_(rig_, bindings.touchControls),
      script_(rig_, keyboardMouse_) {
    rig_.followClock(&world.clock());
    if (of(world)) logWarning("input: a second input system replaces the first for this world");
    world_.addService(*this);
    world_.addSystem(*this);
}

InputSystem::~InputSystem() {
    world_.removeSystem(*this);
    world_.removeService(*this);
}

InputSystem* InputSystem::of(const World& world) { return world.service<InputSystem>(); }

const InputRig& InputSystem::rigOf(const World& world) {
    if (const InputSystem* s = of(world)) return s->rig();
    // One idle rig is shared by every world without an input system, so the returned reference
    // stays valid.
    static const InputRig idle = InputRig::silent();
    return idle;
}

bool InputSystem::playScript(const std::filesystem::path& file, std::string& error) {
    // The file is parsed in full before start() is called, so a bad file leaves a running script
    // untouched.
    InputScriptResult result = loadInputScript(file, rig_);
    if (!result.script) {
        error = result.error;
        return false;
    }
    script_.start(std::move(*result.script));
    return true;
}

void InputSystem::beginFrame(World& world) {
    rig_.beginFrame();
    // Set before routing, because hit tests turn layout fractions into pixels with this size.
    touch_.setScreen(world.screen());
    for (const InputEvent& event : frame_.events) route(event);
    script_.advance(world.clock().unscaledDeltaTime(), world);
    rig_.update(world.clock().unscaledDeltaTime());
    // No fixed step runs while the game is paused; what is pressed on a pause screen stays there.
    if (world.clock().timeScale() <= 0.0f) rig_.dropStepLatches();
}

void InputSystem::fixedStep(World&) { rig_.fixedStepRan(); }

// False means no touch control took the mouse, and the caller goes on treating it as a mouse
// event.
bool InputSystem::mouseToTouch(TouchPhase phase, float x, float y) {
    if (!mouseAsFinger) return false;
    return touch_.onTouch({TouchControls::kMouseFinger, phase, x, y});
}

// The press decides for the whole click: its answer is stored per button and the release reads and
// clears it, so a drag off the control still ends there.
bool InputSystem::clickTakenByInterface(const input::MouseButtonEvent& e) {
    const auto button = static_cast<std::size_t>(e.button);
    if (button >= clickOnInterface_.size()) return false;
    if (!e.down) return std::exchange(clickOnInterface_[button], false);
    const UiSystem* ui = world_.service<UiSystem>();
    clickOnInterface_[button] = ui && ui->takesPressAt({e.x, e.y});
    return clickOnInterface_[button];
}

void InputSystem::route(const InputEvent& event) {
    std::visit(Overloaded{
                   [this](const input::KeyEvent& e) { keyboardMouse_.onKey(e); },
                   [this](const input::MouseButtonEvent& e) {
                       // The left button is the finger; a click it starts on a control stays there.
                       if (e.button == MouseButton::Left &&
                           (touch_.ownsFinger(TouchControls::kMouseFinger) || e.down) &&
                           mouseToTouch(e.down ? TouchPhase::Began : TouchPhase::Ended, e.x, e.y))
                           return;
                       if (clickTakenByInterface(e)) return;
                       keyboardMouse_.onMouseButton(e);
                   },
                   [this](const input::MouseMoveEvent& e) {
                       // Only a mouse that began on a control drags it; otherwise motion goes to
                       // the mouse axes.
                       if (touch_.ownsFinger(TouchControls::kMouseFinger) && mouseToTouch(TouchPhase::Moved, e.x, e.y))
                           return;
                       keyboardMouse_.onMouseMove(e);
                   },
                   [this](const input::WheelEvent& e) { keyboardMouse_.onWheel(e); },
                   [this](const input::TouchEvent& e) {
                       // Comes before onTouch, since in auto mode this first finger makes the
                       // controls visible and can then hit one.
                       touch_.fingerSeen();
                       touch_.onTouch(e);
                   },
                   [this](const input::PadButtonEvent& e) { pads_.onButton(e); },
                   [this](const input::PadAxisEvent& e) { pads_.onAxis(e); },
                   [this](const input::FocusEvent& e) {
                       // Keys let go while another window has focus never arrive: let go of all now.
                       if (!e.focused) {
                           keyboardMouse_.releaseAll();
                           touch_.releaseAll();
                       }
                   },
                   [this](const input::ResizeEvent& e) {
                       // Events later in the same frame are already tested against the new size.
                       Screen screen = world_.screen();
                       screen.width = e.width;
                       screen.height = e.height;
                       touch_.setScreen(screen);
                   },
                   [](const input::QuitEvent&) {},
               },
               event);
}

}  // namespace engine
