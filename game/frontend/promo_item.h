#pragma once
// The item copies of the cross-promotion panels.
#include "engine/core/component.h"

namespace ef::game {

class PromotedApp;

// Copies `item` under `parent`, keeping the template's local layout; the
// copy's image shows the entry's icon. Null when the template is empty.
Object* createPromoItem(const TemplateRef& item, Transform& parent, const PromotedApp* entry);

}  // namespace ef::game
