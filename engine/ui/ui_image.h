#pragma once
// A coloured rectangle, plain or with a picture, optionally filled part-way: horizontally,
// vertically or radially (a clock sweep), from a chosen edge.
#include "engine/core/asset.h"
#include "engine/core/enum_names.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/ui_widget.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };
// Horizontal: Left or Right. Vertical: Bottom or Top. Radial: the edge the sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> values[] = {
        {"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::pair<std::string_view, FillOrigin> values[] = {
        {"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}, {"Bottom", FillOrigin::Bottom}, {"Top", FillOrigin::Top}};
};

struct ImageFill {
    FillMethod method = FillMethod::None;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1;
    bool clockwise = true;
};

// Adds the part of `rect` that the fill shows, with picture coordinates to match.
void addFilledRect(DrawList2D& list, const Rect& rect, const ImageFill& fill, Color color,
                   std::shared_ptr<const Image> picture);

class UiImage : public UiWidget {
public:
    Color color = Color::white;
    Asset<ImageAsset> picture;  // empty: plain colour
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;  // 0 to 1
    bool fillClockwise = true;

    void setFillAmount(float amount);
    void setPicture(std::string name) { picture.name = std::move(name); }
    void setColor(Color c) { color = c; }

    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;

    static void describe(TypeBuilder<UiImage>& type);
};

}  // namespace engine
