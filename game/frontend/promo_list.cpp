/*
 * Works out how long a promotion list's scrolled content must be.
 */
#include "game/frontend/promo_list.h"

namespace ef::game {

Vec2 promoContentSize(UiAxis axis, int count, Vec2 entrySize, Vec2 gap) {
    constexpr float kMargin = 100;
    // Three entries of 200 with gaps of 20 give 600 + 40 + 100 = 740.
    const auto length = [count](float entry, float between) { return entry * count + between * (count - 1) + kMargin; };
    return axis == UiAxis::Vertical ? Vec2{0, length(entrySize.y, gap.y)} : Vec2{length(entrySize.x, gap.x), 0};
}

}  // namespace ef::game
