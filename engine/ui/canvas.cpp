/*
 * Turns the object tree under a canvas into flat lists that drawing and pointer hits both read.
 * layout() walks the tree parent first, recording one node per object with its rectangle, its clip
 * and its range in widgets_. buildOverlay() goes through the nodes forwards and raycast()
 * backwards, so what is drawn last is hit first. The lists describe the last layout until the next
 * one, and widgets destroyed since then are skipped through weak references.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Blending logarithms treats doubling and halving alike. For a 1280x720 reference on a 2560x720
// screen, w = 1 and h = 0, so a match of 0.5 gives 2^0.5, about 1.41, where a plain average would
// give 1.5. An empty screen or reference gives 1, as its logarithm would be useless.
float Canvas::scaleFor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float w = std::log2(screenWidth / referenceResolution.x);
    const float h = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(lerp(w, h, matchWidthOrHeight));
}

void Canvas::onEnable() {
    if (UiSystem* ui = world().service<UiSystem>()) ui->canvasesChanged();
}

void Canvas::onDisable() {
    if (UiSystem* ui = world().service<UiSystem>()) ui->canvasesChanged();
}

// Rebuilds both lists from scratch, so pointers from rectOf() do not outlive this call.
void Canvas::layout(int screenWidth, int screenHeight) {
    nodes_.clear();
    widgets_.clear();
    screenRect_ = {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    scale_ = scaleFor(screenRect_.width, screenRect_.height);
    laidOut_ = true;
    // The canvas object itself fills the screen; its own RectTransform, if any, is ignored.
    bool clips = false;
    const std::size_t first = widgets_.size();
    addWidgets(object(), screenRect_, {scale_, scale_}, clips);
    nodes_.push_back({&object(), screenRect_, std::nullopt, first, widgets_.size() - first});
    for (SceneObject* child : object().children())
        if (child->activeSelf() && !child->isDead()) place(*child, screenRect_, {scale_, scale_}, std::nullopt);
}

// Recurses in drawing order. An object without a RectTransform takes its parent's rectangle and
// unit unchanged. The object's own scale applies to its widgets and children but not to its own
// placement: a unit of 1.5 and a scale of 2 place it with 1.5 and hand on 3.
void Canvas::place(SceneObject& object, const Rect& parent, Vec2 unit, const std::optional<Rect>& clip) {
    const RectTransform* rt = object.getComponent<RectTransform>();
    const Rect rect = rt ? placeRect(*rt, parent, unit) : parent;
    const Vec2 childUnit = rt ? Vec2{unit.x * rt->scale.x, unit.y * rt->scale.y} : unit;

    const std::size_t first = widgets_.size();
    bool clips = false;
    addWidgets(object, rect, childUnit, clips);
    // Added before the children, which puts the parent beneath them. It stores the clip inherited
    // from above; the object's own clip reaches only its children.
    nodes_.push_back({&object, rect, clip, first, widgets_.size() - first});

    std::optional<Rect> childClip = clip;
    // Nested clips narrow each other: a child shows only where all clipping ancestors overlap.
    if (clips) childClip = clip ? clip->intersection(rect) : rect;
    for (SceneObject* child : object.children())
        if (child->activeSelf() && !child->isDead()) place(*child, rect, childUnit, childClip);
}

void Canvas::addWidgets(SceneObject& object, const Rect& rect, Vec2 unit, bool& clips) {
    std::vector<UiWidget*> found = object.getComponents<UiWidget>();
    // Stable, so widgets on the same layer keep their component order.
    std::stable_sort(found.begin(), found.end(), [](const UiWidget* a, const UiWidget* b) { return a->drawLayer() < b->drawLayer(); });
    for (UiWidget* w : found) {
        // A disabled widget is left out entirely: it is not drawn, not hit and does not clip, and
        // it keeps the rectangle of an earlier layout.
        if (!w->enabled()) continue;
        w->rect_ = rect;
        w->unit_ = unit;
        w->canvas_ = this;
        clips = clips || w->clipsChildren();
        widgets_.emplace_back(w);
    }
}

// Null when the widget has been destroyed since the layout, so callers must check.
UiWidget* Canvas::widget(std::size_t index) const {
    UiWidget* w = widgets_[index].get();
    return w && !w->isDead() ? w : nullptr;
}

UiWidget* Canvas::raycast(Vec2 point) const {
    for (auto n = nodes_.rbegin(); n != nodes_.rend(); ++n) {
        // Outside the clip the whole node is passed over, even where its rectangle covers the
        // point.
        if (n->clip && !n->clip->contains(point)) continue;
        // Counts down with an unsigned index: three widgets give 2, 1, 0, and none skips the loop.
        for (std::size_t i = n->widgetCount; i-- > 0;) {
            UiWidget* w = widget(n->firstWidget + i);
            if (w && w->raycastTarget && w->hits(point)) return w;
        }
    }
    return nullptr;
}

// Null also for objects outside this canvas and before the first layout.
const Rect* Canvas::rectOf(const SceneObject& object) const {
    for (const Node& n : nodes_)
        if (n.object.get() == &object) return &n.rect;
    return nullptr;
}

std::vector<UiWidget*> Canvas::openPopups() const {
    std::vector<UiWidget*> out;
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        if (UiWidget* w = widget(i); w && w->hasPopup()) out.push_back(w);
    return out;
}

void Canvas::buildOverlay(DrawList2D& list) {
    if (!isActiveAndEnabled()) return;
    // A canvas inside another is drawn by that one.
    if (const SceneObject* parent = object().parent(); parent && parent->getComponentInParent<Canvas>()) return;
    // Drawn before the frame's layout reached it (the first frame of a scene, a picture taken
    // as it loads, a new window size): lay out now rather than draw nothing or a stale place.
    const Screen& screen = world().screen();
    if (!laidOut_ || screenRect_.width != static_cast<float>(screen.width) ||
        screenRect_.height != static_cast<float>(screen.height)) {
        layout(screen.width, screen.height);
        // Widgets are told only after the whole tree is placed, so they can rely on the rectangles
        // of others.
        for (std::size_t i = 0; i < widgets_.size(); ++i)
            if (UiWidget* w = widget(i)) w->afterLayout();
    }
    for (const Node& n : nodes_) {
        if (n.clip && !n.clip->overlaps(n.rect)) continue;  // scrolled out of sight
        if (n.clip)
            list.setClip(n.clip->x, n.clip->y, n.clip->width, n.clip->height);
        else
            list.clearClip();
        for (std::size_t i = 0; i < n.widgetCount; ++i) {
            if (const UiWidget* w = widget(n.firstWidget + i)) w->draw(list, {n.rect, w->unit(), screenRect_});
        }
    }
    // Popups come after all nodes and without a clip, so an open list is neither covered by later
    // siblings nor cut off by a scroll area around it.
    list.clearClip();
    for (const UiWidget* w : openPopups()) w->drawPopup(list);
}

void Canvas::describe(TypeBuilder<Canvas>& type) {
    type.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .field("blocksRaycasts", &Canvas::blocksRaycasts)
        .field("interactable", &Canvas::interactable)
        .operation("SetRaycasting", &Canvas::setRaycasting);
}

}  // namespace engine
