#pragma once
// Registration of every component type, and the content that must be read before scenes.
#include "engine/content/content_error.h"
#include "engine/content/content_library.h"

// Registers every component type of the engine and the game, and the game's built-in sounds, once.
void registerAllTypes();

// Reads the animation files under animation/ into the animation library and names every
// built-in asset (clips, state machines, sounds) in the content library, so scenes can refer
// to them. Returns the problems found; what loaded stays loaded.
engine::ContentErrors prepareContent(engine::ContentLibrary& library);
