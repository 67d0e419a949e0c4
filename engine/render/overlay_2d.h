#pragma once
// Something drawn over the 3D view in screen space: the interface, the touch controls, the
// frame-time counter. The renderer asks each overlay, lowest order first, every frame.
namespace engine {

class DrawList2D;

class Overlay2D {
public:
    virtual ~Overlay2D() = default;
    virtual void buildOverlay(DrawList2D& list) = 0;
    virtual int overlayOrder() const { return 0; }
};

}  // namespace engine
