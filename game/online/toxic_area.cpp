/*
 * Turns a volume's entry into one health change for the owner of the entering object's NetView;
 * without a view, or on a client other than the master, nothing changes.
 */
#include "game/online/toxic_area.h"

#include "engine/physics/trigger_volume3d.h"
#include "game/online/player_management.h"

namespace ef::game {

void ToxicArea::onTriggerEnter3D(TriggerVolume3D& other) {
    const net::Client* c = client();
    if (!c || !c->isMaster()) return;
    const NetView* view = other.object().getComponent<NetView>();
    PlayerManagement* registry = PlayerManagement::Instance.get();
    if (view && registry) registry->ModifyHealth({view->owner()}, kDamage);
}

}  // namespace ef::game
