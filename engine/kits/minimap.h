#pragma once
// A small radar: markers on world objects drawn around the object it follows (the player),
// turned with its heading. Markers can be hidden, shown and removed.
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class MinimapMarker : public Component {
public:
    Color color = Color::red;
    float size = 8;            // reference pixels
    bool clampToEdge = false;  // show markers out of range at the radar's rim

    void hideItem() { hidden_ = true; }
    void showItem() { hidden_ = false; }
    bool isHidden() const { return hidden_; }
    // Takes the marker off the radar for good. Immediately, or after a short fade when false.
    // The object it marks stays.
    void destroyItem(bool immediately);

    void onUpdate() override;

    static void describe(TypeBuilder<MinimapMarker>& type);

    // 1 normally, falling to 0 while it fades out.
    float opacity() const { return fading_ ? fade_ : 1.0f; }

private:
    bool hidden_ = false;
    bool fading_ = false;
    float fade_ = 1;
};

class Minimap : public UiWidget {
public:
    Ref<SceneObject> target;  // the centre; usually the player
    float range = 50;         // world units from the centre to the rim
    bool rotateWithTarget = true;
    bool round = true;
    Color backgroundColor{0, 0, 0, 0.5f};
    Color centerColor = Color::white;
    float centerSize = 8;

    Minimap() { raycastTarget = false; }

    void show() { object().setActive(true); }
    void hide() { object().setActive(false); }

    struct Blip {
        Ref<MinimapMarker> marker;
        Vec2 position;  // screen pixels
    };
    // Where the markers are, from the last layout.
    const std::vector<Blip>& blips() const { return blips_; }
    // A world position on the radar, in screen pixels; false when it is out of range.
    bool toScreen(const Vec3& world, Vec2& out, bool clampToEdge = false) const;

    void afterLayout() override;
    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;

    static void describe(TypeBuilder<Minimap>& type);

private:
    std::vector<Blip> blips_;
};


}  // namespace engine
