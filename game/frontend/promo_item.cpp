/*
 * Builds one promotion item from a template, under the given parent and in that parent's runtime.
 */
#include "game/frontend/promo_item.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_image.h"
#include "game/frontend/promoted_app.h"

namespace ef::game {

Object* createPromoItem(const TemplateRef& item, Transform& parent, const PromotedApp* entry) {
    Object* copy = parent.object().runtime().instantiate(item, Vec3{}, Quat{});
    if (!copy) return nullptr;
    copy->transform().setParent(&parent, false);
    // Without an entry or sprite the item is still returned, with its template's look.
    if (UiImage* icon = copy->getComponent<UiImage>(); icon && entry && entry->_sprite) icon->setLook(entry->_sprite);
    return copy;
}

}  // namespace ef::game
