#pragma once
// Shows or hides an object from a scene binding: the pop-ups that only the
// scene opens (the skip item, remove-ads) are opened and closed through it.
#include "engine/core/component.h"

namespace ef::game {

class ShowHide : public Component {
public:
    static constexpr const char* kClassName = "ShowHide";
    static void describe(ClassBuilder<ShowHide>& c);

    ObjectRef target;

    void Show() { setShown(true); }
    void Hide() { setShown(false); }

private:
    void setShown(bool shown);
};

}  // namespace ef::game
