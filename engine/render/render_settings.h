#pragma once
// The scene's atmosphere: ambient light and fog. One per scene; game code reads and writes it
// at run time (water, dark missions), and saves and restores it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/color.h"

namespace engine {

enum class FogMode : std::uint8_t { Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<std::string_view, FogMode> values[] = {{"Linear", FogMode::Linear},
                                                                      {"Exponential", FogMode::Exponential},
                                                                      {"ExponentialSquared", FogMode::ExponentialSquared}};
};

class RenderSettings : public Component {
public:
    Color ambientColor{0.2f, 0.2f, 0.22f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    static void describe(TypeBuilder<RenderSettings>& type);

    // The scene's settings: the first active one, or a new object "Render Settings" holding
    // defaults when the scene has none.
    static RenderSettings& of(World& world);
    // How much fog covers a point at this distance from the eye: 0 clear, 1 all fog.
    float fogAmount(float distance) const;
};

}  // namespace engine
