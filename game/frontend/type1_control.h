/*
 * Binds the shared list to the vertical axis and Obj entries.
 */
#pragma once
// The vertical cross-promotion list.
#include "game/frontend/promo_list.h"
#include "game/frontend/promoted_app.h"

namespace ef::game {

class Type1Control : public PromoList<Obj, UiAxis::Vertical> {
public:
    static constexpr const char* kClassName = "Type1Control";
    // Passing the derived builder registers the inherited fields under Type1Control.
    static void describe(ClassBuilder<Type1Control>& c) { describeList(c); }
};

}  // namespace ef::game
