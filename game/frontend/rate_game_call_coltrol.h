#pragma once
// Creates rating popups from one of two templates (each with a canvas of its
// own). Its object is kept across scene loads; the latest one is `Instance`.
#include "engine/core/component.h"

namespace ef::game {

class RateGameCallColtrol : public Component {
public:
    static constexpr const char* kClassName = "RateGameCallColtrol";
    static void describe(ClassBuilder<RateGameCallColtrol>& c);

    static inline Ref<RateGameCallColtrol> Instance;

    TemplateRef hc, vc;

    // A copy of `hc` for index 1, of `vc` otherwise, as a new top-level object.
    void CallRate(int index);

    void onCreated() override;
};

}  // namespace ef::game
