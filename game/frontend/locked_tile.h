#pragma once
// The lock over a level button that is still closed: a press on it shakes the
// lock and plays a short sound, so the press is seen to land.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ef {
class AudioSource;
}

namespace ef::game {

class LockedTile : public Component {
public:
    static constexpr const char* kClassName = "LockedTile";
    static void describe(ClassBuilder<LockedTile>& c);

    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakePixels = 10;
    static constexpr float kShakesPerSecond = 12;

    Ref<AudioSource> audioLocked;  // scene data

    bool shaking() const { return shaking_; }
    // Sideways offset of the lock `t` seconds into a shake.
    static float offsetAt(float t);

    void onPointerDown(const PointerEvent& e) override;
    void onDisabled() override;

private:
    Sequence shake();
    void rest();

    Vec2 restPosition_;
    bool shaking_ = false;
};

}  // namespace ef::game
