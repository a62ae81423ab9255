#pragma once
// An area that hurts: on the room's master, every networked object whose 3D
// trigger volume enters the area's volume costs its owner 10 health.
#include "game/online/networked.h"

namespace ef::game {

class ToxicArea : public Networked<> {
public:
    static constexpr const char* kClassName = "ToxicArea";
    static constexpr int kDamage = -10;

    void onTriggerEnter3D(TriggerVolume3D& other) override;
};

}  // namespace ef::game
