#pragma once
// Asset kinds of animation content, as content fields and the content catalogue name them.

namespace engine {

struct ClipAsset { static constexpr const char* kind = "clip"; };
struct StateMachineAsset { static constexpr const char* kind = "stateMachine"; };

}  // namespace engine
