/*
 * Asks the client for a new object and keeps its view, which blocks further spawns while it lives.
 */
#include "game/online/net_spawner.h"

#include "game/online/net_objects.h"
#include "game/online/net_values.h"

namespace ef::game {

void NetSpawner::describe(ClassBuilder<NetSpawner>& c) {
    c.field("templatePath", &NetSpawner::templatePath).field("spawnPoint", &NetSpawner::spawnPoint).method("Spawn", &NetSpawner::Spawn);
}

void NetSpawner::Spawn() {
    OnlineService* s = online();
    if (!s || spawned_) return;
    const Object* point = spawnPoint ? spawnPoint.get() : &object();
    const net::ViewId id = s->client().instantiate(templatePath, toNet(point->transform().position()), net::Quat{}, 0);
    // A zero id, or an id not yet in the table, leaves this null, and the next Spawn() creates
    // again.
    spawned_ = id ? s->objects().find(id) : nullptr;
}

}  // namespace ef::game
