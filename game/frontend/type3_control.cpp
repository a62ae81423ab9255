/*
 * Picks one promoted app as the panel starts and places its item copy directly under the panel.
 * Its two buttons are bound by name.
 */
#include "game/frontend/type3_control.h"

#include "engine/core/runtime.h"
#include "game/frontend/promo_item.h"

namespace ef::game {

void Type3Control::describe(ClassBuilder<Type3Control>& c) {
    c.field("ObjProfile", &Type3Control::ObjProfile)
        .field("ObjMore", &Type3Control::ObjMore)
        .method("ClickMe", &Type3Control::ClickMe)
        .method("Close", &Type3Control::Close);
}

void Type3Control::onStart() {
    const int n = static_cast<int>(ObjProfile.size());
    // The pick indexes ObjProfile, so with three entries it has to be 0, 1 or 2.
    a = n > 0 ? runtime().random().range(0, n) : 0;
    // With no entries the item is still created, but with a null entry.
    createPromoItem(ObjMore, transform(), n > 0 ? ObjProfile[static_cast<std::size_t>(a)].get() : nullptr);
}

// Taps on the entry open nothing from the game's side.
void Type3Control::ClickMe() {}

void Type3Control::Close() { runtime().requestQuit(); }

}  // namespace ef::game
