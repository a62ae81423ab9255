/*
 * Drives the rating popup: a tapped star fills the row up to it, closes the popup and, if high
 * enough, records that rating is done.
 */
#include "game/frontend/star_control.h"

#include "engine/core/log.h"
#include "game/core/progress.h"
#include "game/frontend/progress_keys.h"

namespace ef::game {
namespace {
// Empty references are skipped, so a scene may leave popSL unset.
void show(const ObjectRef& o, bool visible) {
    if (Object* obj = o.get()) obj->setActive(visible);
}
}  // namespace

void starControl::describe(ClassBuilder<starControl>& c) {
    c.field("starObj", &starControl::starObj)
        .field("khung", &starControl::khung)
        .field("popSL", &starControl::popSL)
        .field("Par", &starControl::Par)
        .method("clickStar", &starControl::clickStar)
        .method("ClosePopUp", &starControl::ClosePopUp);
}

// Later openings show the stars of the last rating.
void starControl::onStart() {
    for (const ObjectRef& star : starObj) show(star, false);
}

void starControl::clickStar(int index) {
    // Index 2 shows stars 0, 1 and 2 and hides the rest, including stars left from an earlier
    // rating.
    for (std::size_t i = 0; i < starObj.size(); ++i) show(starObj[i], static_cast<int>(i) <= index);
    ClosePopUp();
    // Indexes 0 to 2 stop here and leave the saved value alone; 3 and 4 go on.
    if (index < kLiftingStar) return;
    progress::writeSaved(progress::kRateKey, 0);
    log::info("rate game");
}

void starControl::ClosePopUp() {
    show(Par, false);
    show(khung, true);
    show(popSL, false);
}

}  // namespace ef::game
