#include "game/frontend/locked_tile.h"

#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_rect.h"

namespace ef::game {

void LockedTile::describe(ClassBuilder<LockedTile>& c) { c.field("audioLocked", &LockedTile::audioLocked); }

float LockedTile::offsetAt(float t) {
    if (t <= 0 || t >= kShakeSeconds) return 0;
    const float fade = 1 - t / kShakeSeconds;
    return kShakePixels * fade * std::sin(2 * std::numbers::pi_v<float> * kShakesPerSecond * t);
}

void LockedTile::onPointerDown(const PointerEvent&) {
    if (AudioSource* a = audioLocked.get()) a->play();
    if (shaking_) return;
    if (const UiRect* rect = object().getComponent<UiRect>()) restPosition_ = rect->position();
    shaking_ = true;
    startSequence(shake());
}

// Timed in real time, so a shake also runs where game time stands still.
Sequence LockedTile::shake() {
    for (float t = 0; t < kShakeSeconds; t += runtime().time().unscaledDeltaTime()) {
        if (UiRect* rect = object().getComponent<UiRect>()) rect->setPosition(restPosition_ + Vec2{offsetAt(t), 0});
        co_await nextFrame();
    }
    rest();
}

void LockedTile::rest() {
    if (!shaking_) return;
    shaking_ = false;
    if (UiRect* rect = object().getComponent<UiRect>()) rect->setPosition(restPosition_);
}

// A sequence ends without its later steps when the object is deactivated.
void LockedTile::onDisabled() { rest(); }

}  // namespace ef::game
