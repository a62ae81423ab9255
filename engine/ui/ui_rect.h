#pragma once
// A user-interface rectangle in design pixels (1280×720, origin top left, y
// down), placed inside the rectangle of its parent: the nearest ancestor with a
// UiRect, or the whole design canvas under a UiCanvas.
//
// Anchors are fractions of the parent rectangle ((0, 0) its top left corner,
// (1, 1) its bottom right). Along an axis where both anchors coincide the
// rectangle is `size` long; where they differ it spans the anchors plus `size`
// (so size 0 fills the anchor span). `position` moves the pivot away from its
// reference point (the anchors' span at the pivot fraction). The pivot is a
// fraction of the rectangle itself and is the centre of the object's local
// scale; rotation is ignored.
//
// Scene files: an object drawn as a rectangle in a Tiled "ui" layer whose
// UiRect leaves `size` at (0, 0) with coinciding anchors takes its rectangle
// from the drawing. The scene loader stores such objects in design pixels: the
// local position is the rectangle's top left corner relative to the parent's
// top left corner (y down), the design shape's size is the rectangle's size.
// The rectangle lands exactly where it was drawn, whatever anchors and pivot
// say; from then on the fields hold it.
#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace ef {

// Maps a rectangle's own coordinates (origin at its top left, unscaled) to the
// screen: screen = origin + scale · local.
struct UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
    Vec2 toScreen(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    Rect screenRect() const;
};

class UiRect : public Component {
public:
    static constexpr const char* kClassName = "UiRect";
    static void describe(ClassBuilder<UiRect>& c);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 pivot);
    void setPosition(Vec2 position);
    void setSize(Vec2 size);

    // The rectangle on the screen, in design pixels.
    Rect rect() const { return frame().screenRect(); }
    // The rectangle's own size (before scaling).
    Vec2 rectSize() const { return frame().size; }
    UiFrame frame() const { return frameIn(parentFrame()); }
    // The frame of this rectangle placed in `parent`.
    UiFrame frameIn(const UiFrame& parent) const;
    // The frame that this rectangle is placed in.
    UiFrame parentFrame() const;

    // Places the rectangle at `topLeft` in its parent's coordinates with
    // `size`, keeping anchors and pivot (layout groups, scene drawings).
    void place(Vec2 topLeft, Vec2 size, Vec2 parentSize);

    void onCreated() override;
    // Applies a pending scene drawing (see above); the user-interface system
    // calls it before layout.
    void resolveDrawing();

private:
    struct Placement {
        Vec2 topLeft, size;
    };
    Placement placement(Vec2 parentSize) const;

    Vec2 anchorMin_{0, 0};
    Vec2 anchorMax_{0, 0};
    Vec2 pivot_{0, 0};
    Vec2 position_{0, 0};
    Vec2 size_{0, 0};
    bool fromDrawing_ = false;
};

// The frame of the design canvas.
UiFrame canvasFrame();
// The frame an object's UI children are placed in: its UiRect's frame, the
// canvas under a UiCanvas, or its parent's for any other object.
UiFrame frameOf(const Object& object);
// The same, given the frame that the object's parent gives its children.
UiFrame frameOf(const Object& object, const UiFrame& parent);

}  // namespace ef
