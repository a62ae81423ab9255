#pragma once
// A drawing backend: draws a frame's DrawList (SDL window, SDL software
// surface, or nothing in headless runs).
#include "engine/render/draw_list.h"
#include "engine/render/image.h"
#include "engine/render/text_measurer.h"

namespace ef {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws and presents one frame.
    virtual void render(const DrawList& list) = 0;
    // Window backends read their pixels back only while asked to (costs a
    // read-back per frame); offscreen backends always have them.
    virtual void keepPixels(bool /*on*/) {}
    // The pixels of the last rendered frame; false when there is none or the
    // backend keeps no pixels.
    virtual bool readPixels(Image& out) = 0;
    virtual const TextMeasurer& textMeasurer() const = 0;
};

// Draws nothing; measures text approximately.
class NullRenderer final : public Renderer {
public:
    void render(const DrawList&) override {}
    bool readPixels(Image&) override { return false; }
    const TextMeasurer& textMeasurer() const override { return measurer_; }

private:
    ApproxTextMeasurer measurer_;
};

}  // namespace ef
