#pragma once
// SDL events in engine terms. Window and pad bookkeeping stays with the platform.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/platform/input_event.h"

namespace engine::sdl {

Key keyFromScancode(SDL_Scancode code);
std::optional<PadButton> padButton(Uint8 button);
std::optional<PadAxis> padAxis(Uint8 axis);

// `pixelScale` turns window coordinates into drawable pixels (1 unless the display is high density);
// `windowSize` is in pixels, for touch positions that SDL gives from 0 to 1; `pad` is the pad's slot.
std::optional<InputEvent> toInputEvent(const SDL_Event& event, float pixelScale, float windowWidth, float windowHeight,
                                       int pad);

}  // namespace engine::sdl
