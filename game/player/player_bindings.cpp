/*
 * Builds the single table that ties keys, mouse, pad and touch controls to the button and axis
 * names in input_names. makeBindings declares the buttons and axes first, then adds the device
 * entries, which refer to them by the same strings, so several devices can drive one action.
 * playerInputBindings runs it on the first call and returns that same table afterwards.
 */
#include "game/player/player_bindings.h"

#include <string>

namespace game {

namespace {

using engine::Key;
using engine::MouseButton;
using engine::PadButton;
using engine::TouchControlKind;
namespace n = input_names;

// A string_view does not convert to std::string implicitly, so the brace lists below need this
// explicit copy.
std::string s(std::string_view name) { return std::string(name); }

engine::InputBindings makeBindings() {
    engine::InputBindings b;
    for (std::string_view name :
         {n::kForward, n::kBack, n::kLeft, n::kRight, n::kSprint, n::kFire, n::kFire1, n::kZoom, n::kReload,
          n::kFireMode, n::kJump, n::kCrouch, n::kProne, n::kLeanLeft, n::kLeanRight, n::kToggleCamera,
          n::kThrowGrenade, n::kMeleeAttack, n::kToggleFlashlight, n::kHolsterWeapon, n::kDropWeapon, n::kBulletTime,
          n::kToggleDeadzoneAiming, n::kHelp, n::kMainMenu, n::kPause, n::kSelectNextWeapon, n::kSelectPreviousWeapon,
          n::kSelectNextGrenade, n::kUse, n::kSelectWeapon1, n::kSelectWeapon2, n::kSelectWeapon3})
        b.buttons.push_back(s(name));

    // Sticks ease in and out a little, so a touch stick or a pad does not jerk the view; the
    // rate is high enough that a full push reaches 1 in a sixth of a second.
    const engine::AxisSettings stick{engine::AxisKind::Absolute, 6.0f, 6.0f, true};
    // The triggers and the D-pad take zero rates where the sticks have 6.
    const engine::AxisSettings direct{engine::AxisKind::Absolute, 0.0f, 0.0f, false};
    // Mouse and wheel report movement since the last reading rather than a held position, hence
    // the other axis kind.
    const engine::AxisSettings motion{engine::AxisKind::Delta, 0.0f, 0.0f, false};
    for (std::string_view name : {n::kMoveX, n::kMoveY, n::kLookX, n::kLookY}) b.axes.push_back({s(name), stick});
    for (std::string_view name : {n::kRightTrigger, n::kLeftTrigger, n::kDpadX, n::kDpadY})
        b.axes.push_back({s(name), direct});
    for (std::string_view name : {n::kMouseX, n::kMouseY, n::kWheel}) b.axes.push_back({s(name), motion});

    // Several keys may name the same button: W and Up both give Forward, and either Shift gives
    // Sprint. To move an action to another key, change only the key here; the code that reads the
    // action knows just its name.
    const std::pair<Key, std::string_view> keys[] = {
        {Key::W, n::kForward},         {Key::Up, n::kForward},          {Key::S, n::kBack},
        {Key::Down, n::kBack},         {Key::A, n::kLeft},              {Key::Left, n::kLeft},
        {Key::D, n::kRight},           {Key::Right, n::kRight},         {Key::R, n::kReload},
        {Key::Space, n::kJump},        {Key::C, n::kCrouch},            {Key::Z, n::kProne},
        {Key::LeftShift, n::kSprint},  {Key::RightShift, n::kSprint},   {Key::E, n::kUse},
        {Key::G, n::kThrowGrenade},    {Key::Num1, n::kSelectWeapon1},  {Key::Num2, n::kSelectWeapon2},
        {Key::Num3, n::kSelectWeapon3}, {Key::Q, n::kSelectNextWeapon}, {Key::F, n::kToggleFlashlight},
        {Key::Escape, n::kPause},      {Key::B, n::kFireMode},          {Key::V, n::kMeleeAttack},
        {Key::H, n::kHolsterWeapon},   {Key::T, n::kDropWeapon},        {Key::X, n::kBulletTime},
        {Key::Tab, n::kToggleCamera},  {Key::F1, n::kHelp},
    };
    for (const auto& [key, button] : keys) b.keys.push_back({key, s(button)});
    // The left button appears twice because it drives both Fire and Fire1, as the touch button
    // Fire does. Code that reads either name sees the same press, so a change to one entry belongs
    // in the other as well.
    b.mouseButtons = {{MouseButton::Left, s(n::kFire)}, {MouseButton::Left, s(n::kFire1)}, {MouseButton::Right, s(n::kZoom)}};
    b.mouse = {s(n::kMouseX), s(n::kMouseY), s(n::kWheel)};

    // Pad buttons share the names used by the keys, so A on the pad and Space arrive as the same
    // Jump.
    const std::pair<PadButton, std::string_view> pad[] = {
        {PadButton::A, n::kJump},
        {PadButton::B, n::kCrouch},
        {PadButton::X, n::kReload},
        {PadButton::Y, n::kSelectNextWeapon},
        {PadButton::LeftShoulder, n::kThrowGrenade},
        {PadButton::RightShoulder, n::kUse},
        {PadButton::LeftStick, n::kSprint},
        {PadButton::RightStick, n::kMeleeAttack},
        {PadButton::Start, n::kPause},
        {PadButton::Back, n::kToggleFlashlight},
    };
    for (const auto& [padButton, button] : pad) b.padButtons.push_back({padButton, s(button)});
    // These are matched by position and are all strings, so a swapped pair would still compile.
    // The order is move, look, left trigger, right trigger, D-pad; the left trigger comes before
    // the right one here, unlike in the axis list above.
    b.pad = {s(n::kMoveX), s(n::kMoveY), s(n::kLookX), s(n::kLookY), s(n::kLeftTrigger), s(n::kRightTrigger),
             s(n::kDpadX), s(n::kDpadY)};

    // The look pad comes first so that every button drawn over it takes the touch instead. The
    // three weapon slots are the heads-up buttons with their logos, not touch controls.
    const auto button = [](std::string name, std::vector<std::string> buttons, engine::TouchLayout layout,
                           std::string label) {
        // The two empty braces are the slots where Look and Move below put their horizontal and
        // vertical axis names; a button drives no axis.
        return engine::TouchControlDeclaration{std::move(name), TouchControlKind::Button, std::move(buttons), {}, {},
                                               layout, std::move(label)};
    };
    // Look feeds the mouse axes, so a drag on it reaches the game as mouse motion, while Move
    // feeds the same axes as the pad's move stick.
    b.touchControls = {
        {"Look", TouchControlKind::LookPad, {}, s(n::kMouseX), s(n::kMouseY), {{0.70f, 0.42f}, 0.70f, 0.12f}, "Look"},
        {"Move", TouchControlKind::Stick, {}, s(n::kMoveX), s(n::kMoveY), {{0.14f, 0.72f}, 0.36f, 0.5f}, "Move"},
        button("Fire", {s(n::kFire), s(n::kFire1)}, {{0.88f, 0.70f}, 0.18f, 0.6f}, "Fire"),
        button("Zoom", {s(n::kZoom)}, {{0.88f, 0.45f}, 0.12f, 0.5f}, "Zoom"),
        button("Reload", {s(n::kReload)}, {{0.76f, 0.87f}, 0.11f, 0.5f}, "Reload"),
        button("Jump", {s(n::kJump)}, {{0.76f, 0.62f}, 0.12f, 0.5f}, "Jump"),
        button("Crouch", {s(n::kCrouch)}, {{0.66f, 0.87f}, 0.11f, 0.5f}, "Crouch"),
        button("Use", {s(n::kUse)}, {{0.56f, 0.87f}, 0.11f, 0.5f}, "Use"),
        button("Grenade", {s(n::kThrowGrenade)}, {{0.95f, 0.30f}, 0.11f, 0.5f}, "Grenade"),
        button("Pause", {s(n::kPause)}, {{0.96f, 0.07f}, 0.09f, 0.5f}, "Pause"),
    };
    return b;
}

}  // namespace

const engine::InputBindings& playerInputBindings() {
    // Initialised once even if several threads arrive together, and const from then on, so callers
    // may keep the reference while the program runs.
    static const engine::InputBindings bindings = makeBindings();
    return bindings;
}

}  // namespace game
