/*
 * Makes three fields and three methods reachable by name, so that scene data can fill the fields
 * and button bindings can call the methods.
 */
#include "game/online/networkmanager.h"

namespace ef::game {

void networkmanager::describe(ClassBuilder<networkmanager>& c) {
    c.field("Fire", &networkmanager::Fire)
        .field("playerPrefabs", &networkmanager::playerPrefabs)
        .field("posHS", &networkmanager::posHS)
        .method("StartServer", &networkmanager::StartServer)
        .method("SpawnPlayer", &networkmanager::SpawnPlayer)
        .method("RefreshHostList", &networkmanager::RefreshHostList);
}

}  // namespace ef::game
