/*
 * Marks its object to survive scene loads once it is created.
 */
#include "game/frontend/ddol.h"

namespace ef::game {

void DDOL::onCreated() { object().keepAcrossLoads(); }

}  // namespace ef::game
