#pragma once
// A laser beam: a ray cast from pos2 toward pos1 finds the first collider in
// its path; the beam is drawn from the emitter to the hit, and a character hit
// is marked for a laser death (FireController::dieLaze, IceController::dieLaze).
// When the ray hits nothing the beam keeps its last length. An inactive emitter
// neither draws nor hits.
#include "engine/core/component.h"
#include "game/mechanisms/warn_once.h"

namespace ef {
class LineRenderer;
}

namespace ef::game {

class tiaLaze : public Component {
public:
    static constexpr const char* kClassName = "tiaLaze";
    static void describe(ClassBuilder<tiaLaze>& c);

    ObjectRef pos1;  // a point the beam passes through
    ObjectRef pos2;  // the start of the ray

    void onStart() override;
    void onFrame() override;

private:
    Ref<LineRenderer> lr_;  // the emitter's two-point line
    WarnOnce missing_;
};

}  // namespace ef::game
