/*
 * Ties a diamond to the scene's key counter: onStart adds it and a character's touch takes it off,
 * both with the same Type_ so that the count balances. Without a counter the diamond can still be
 * picked up.
 */
#include "game/mechanisms/kim_cuong.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "game/core/tags.h"
#include "game/mechanisms/kc_blue_text.h"

namespace ef::game {

void KimCuong::describe(ClassBuilder<KimCuong>& c) { c.field("EatKey", &KimCuong::EatKey); }

void KimCuong::onStart() {
    if (KCblueText* counter = KCblueText::Instance.get()) counter->InitKc(Type_);
}

void KimCuong::onTriggerEnter(Collider2D& other) {
    const Object& o = other.object();
    if (!o.compareTag(tags::kFire) && !o.compareTag(tags::kIce)) return;
    if (KCblueText* counter = KCblueText::Instance.get()) counter->DestroyKimcuong(Type_);
    // The effect takes its place from this transform, so it is made before the destroy request.
    if (EatKey) runtime().instantiate(EatKey, transform().position(), transform().rotation());
    runtime().destroy(object());
}

}  // namespace ef::game
