#pragma once
// Clips and state machines from content JSON:
//   { "clips": [ { "name", "length"?, "wrapMode"?, "curves": [...], "events"?: [...] } ],
//     "stateMachines": [ { "name", "parameters"?, "layers": [...] } ] }
// A curve is { "path"?, "property", "tangents"?, "keys": [[t, v] | [t, v, in, out] | {...}] }.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_machine_definition.h"
#include "engine/core/content_value.h"

namespace engine {

class AnimationLibrary;

// One problem in an animation file: the file, the JSON path in it, and what was wrong.
struct AnimationError {
    std::string file;
    std::string path;  // e.g. "/clips/0/curves/2/property"
    std::string message;

    std::string text() const { return file + ": " + (path.empty() ? "" : path + ": ") + message; }
};
using AnimationErrors = std::vector<AnimationError>;

// `path` prefixes the JSON paths in errors. Nothing is returned when anything is wrong.
std::optional<AnimationClip> parseClip(const ContentValue& value, std::string_view file, AnimationErrors& errors,
                                       std::string path = {});
// Clips named by states must be in `library` or among `siblingClips` (the same file's).
std::optional<StateMachineDefinition> parseStateMachine(const ContentValue& value, std::string_view file,
                                                        const AnimationLibrary& library,
                                                        const std::vector<std::shared_ptr<const AnimationClip>>& siblingClips,
                                                        AnimationErrors& errors, std::string path = {});

// Adds every clip and state machine of one file to the library, or, on any error, nothing.
bool loadAnimationContent(const ContentValue& file, std::string_view fileName, AnimationLibrary& library,
                          AnimationErrors& errors);

}  // namespace engine
