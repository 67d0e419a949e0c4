/*
 * Enters TweenRunner in the type registry under the name "TweenRunner".
 */
#include "engine/tween/register_tween.h"

#include "engine/core/type_registry.h"
#include "engine/tween/tween_runner.h"

namespace engine {

void registerTweenTypes() { registerType<TweenRunner>("TweenRunner"); }

}  // namespace engine
