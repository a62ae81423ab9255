#include "game/mechanisms/box_bien_mat.h"

#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision2d.h"
#include "game/core/tags.h"

namespace ef::game {

void boxBienMat::describe(ClassBuilder<boxBienMat>& c) {
    c.field("boxFire", &boxBienMat::boxFire).field("boxIce", &boxBienMat::boxIce).method("pDestroy", &boxBienMat::pDestroy);
}

void boxBienMat::onStart() { anim_ = object().getComponent<Animator>(); }

// A character standing on the box rides it as its child; it drops when the box goes
// instead of going with it.
void boxBienMat::pDestroy() {
    Transform& box = transform();
    while (box.childCount() > 0) box.child(box.childCount() - 1)->setParent(nullptr, true);
    runtime().destroy(object());
}

void boxBienMat::onCollisionContinue(const Collision2D& c) {
    const Object& other = *c.otherObject;
    const bool vanishes = (other.compareTag(tags::kFire) && boxFire) || (other.compareTag(tags::kIce) && boxIce);
    if (!vanishes) return;
    if (Animator* a = anim_.get()) {
        a->setEnabled(true);
        a->setBool(kIsBienMat, true);
    }
}

}  // namespace ef::game
