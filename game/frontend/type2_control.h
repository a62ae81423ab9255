/*
 * Binds the shared list to the horizontal axis and Obj1 entries.
 */
#pragma once
// The horizontal cross-promotion list.
#include "game/frontend/promo_list.h"
#include "game/frontend/promoted_app.h"

namespace ef::game {

class Type2Control : public PromoList<Obj1, UiAxis::Horizontal> {
public:
    static constexpr const char* kClassName = "Type2Control";
    // Passing the derived builder registers the inherited fields under Type2Control.
    static void describe(ClassBuilder<Type2Control>& c) { describeList(c); }
};

}  // namespace ef::game
