#pragma once
// A scrolling list of promoted apps (Type1Control vertical, Type2Control
// horizontal). When it starts it sizes the scroll view (unless
// `SizeScrollView` is (0, 0)) and the scrolled content for its entries, and
// puts one copy of the item template per entry into the content.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_enums.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/promo_item.h"

namespace ef::game {

// Length of the content along `axis` for `count` entries, 100 longer than the
// entries and their gaps; 0 across it.
Vec2 promoContentSize(UiAxis axis, int count, Vec2 entrySize, Vec2 gap);

template <class Entry, UiAxis kAxis>
class PromoList : public Component {
public:
    Vec2 SizeScrollView;
    Ref<UiRect> _rect;         // the scroll view
    Ref<UiRect> _rectContent;  // the scrolled content
    Vec2 sizeObj;              // one entry
    Vec2 distanceObj;          // gap between entries
    std::vector<Ref<Entry>> ObjProfile;
    TemplateRef ObjMore;

    void onStart() override {
        if (UiRect* view = _rect.get(); view && !(SizeScrollView == Vec2{})) view->setSize(SizeScrollView);
        UiRect* content = _rectContent.get();
        if (!content) return;
        content->setSize(promoContentSize(kAxis, static_cast<int>(ObjProfile.size()), sizeObj, distanceObj));
        for (const Ref<Entry>& entry : ObjProfile) createPromoItem(ObjMore, content->transform(), entry.get());
    }

protected:
    template <class T>
    static void describeList(ClassBuilder<T>& c) {
        c.field("SizeScrollView", static_cast<Vec2 T::*>(&PromoList::SizeScrollView))
            .field("_rect", static_cast<Ref<UiRect> T::*>(&PromoList::_rect))
            .field("_rectContent", static_cast<Ref<UiRect> T::*>(&PromoList::_rectContent))
            .field("sizeObj", static_cast<Vec2 T::*>(&PromoList::sizeObj))
            .field("distanceObj", static_cast<Vec2 T::*>(&PromoList::distanceObj))
            .field("ObjProfile", static_cast<std::vector<Ref<Entry>> T::*>(&PromoList::ObjProfile))
            .field("ObjMore", static_cast<TemplateRef T::*>(&PromoList::ObjMore));
    }
};

}  // namespace ef::game
