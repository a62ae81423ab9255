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

void boxBienMat::pDestroy() { runtime().destroy(object()); }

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
