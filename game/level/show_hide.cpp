/*
 * Sets the target's active state through two methods bound by name; without a target both do
 * nothing.
 */
#include "game/level/show_hide.h"

namespace ef::game {

void ShowHide::describe(ClassBuilder<ShowHide>& c) {
    c.field("target", &ShowHide::target).method("Show", &ShowHide::Show).method("Hide", &ShowHide::Hide);
}

void ShowHide::setShown(bool shown) {
    if (Object* o = target.get()) o->setActive(shown);
}

}  // namespace ef::game
