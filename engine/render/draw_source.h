#pragma once
// Something that adds to each frame's DrawList besides the world renderers
// (the user interface). RenderSystem calls every source after the world
// renderers and before handing the list to the backend.
namespace ef {

class DrawList;

class DrawSource {
public:
    virtual ~DrawSource() = default;
    virtual void submit(DrawList& list) = 0;
};

}  // namespace ef
