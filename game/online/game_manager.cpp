/*
 * Keeps a quick-match room in the scene that fits its number of participants, and gives this
 * device one character. Arrivals and departures lead the master to LoadArena, which loads the
 * numbered scene. The static controllerPlayer::LocalPlayerInstance links the scenes: while it is
 * set, neither onStart nor LoadArena creates another character.
 */
#include "game/online/game_manager.h"

#include "engine/core/log.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/scene_manager.h"
#include "game/online/controller_player.h"
#include "game/online/online_names.h"

namespace ef::game {
namespace {
constexpr Vec3 kMasterSpawnPosition{0, 5, 0};
}

void gameManager::describe(ClassBuilder<gameManager>& c) {
    c.field("playerPrefab", &gameManager::playerPrefab)
        .field("playerSpwanPoint", &gameManager::playerSpwanPoint)
        .field("secondSpawnPoint", &gameManager::secondSpawnPoint)
        .method("LoadArena", &gameManager::LoadArena)
        .method("LeaveRoom", &gameManager::LeaveRoom);
}

bool gameManager::active() const {
    const OnlineService* s = online();
    return s && s->inRoomOf(online::kQuickMatchVersion);
}

void gameManager::onStart() {
    if (!playerPrefab) {
        log::error("gameManager: the character template reference is missing; set playerPrefab on the game manager object");
        return;
    }
    // A character kept from the previous scene is still recorded here, so only a device without
    // one creates it.
    if (active() && !controllerPlayer::LocalPlayerInstance) createLocalPlayer();
    else log::info("We are Instantiating LocalPlayer from " + runtime().scenes().activeSceneName());
}

void gameManager::createLocalPlayer() {
    log::info("We are Instantiating LocalPlayer from " + runtime().scenes().activeSceneName());
    // LoadArena can get here without the check in onStart, so the template is tested again, along
    // with its object list, whose first entry is read below.
    if (!playerPrefab || playerPrefab.tree->objects.empty()) {
        log::error("gameManager: the character template reference is missing; set playerPrefab on the game manager object");
        return;
    }
    net::Client* c = client();
    const Object* point = secondSpawnPoint.get();
    // The master takes the fixed position, and so does anyone in a scene without secondSpawnPoint.
    // With the point at (4, 5, 0), the second participant starts there and the master at (0, 5,
    // 0).
    const Vec3 at = c->isMaster() || !point ? kMasterSpawnPosition : point->transform().position();
    c->instantiate(playerPrefab.tree->objects.front().name, {at.x, at.y, at.z}, net::Quat{}, 0);
}

void gameManager::onParticipantEntered(const net::Participant& participant) {
    if (!active()) return;
    log::info("Participant entered the room: " + participant.nickname);
    // Only the master loads, so one change in the room does not produce a load request from every
    // device.
    if (client()->isMaster()) LoadArena();
}

void gameManager::onParticipantLeft(const net::Participant& participant) {
    if (!active()) return;
    log::info("Participant left the room: " + participant.nickname);
    if (client()->isMaster()) LoadArena();
}

void gameManager::LoadArena() {
    net::Client* c = client();
    if (!c || !c->inRoom()) return;
    if (!controllerPlayer::LocalPlayerInstance) createLocalPlayer();
    const int players = c->playerCount();
    log::info("Room player count: " + std::to_string(players));
    // With two participants the name ends in 2; when one leaves, the next call loads the scene
    // ending in 1.
    c->loadScene(std::string(online::kRoomScenePrefix) + std::to_string(players));
}

// Loads the entry scene directly, not through the service. A room lost with
// the connection is the notice's to handle: it takes the player to the menu.
void gameManager::onLeftRoom() {
    // The room is already gone at this point, so the test uses the client's game version instead
    // of active().
    if (client()->gameVersion() != online::kQuickMatchVersion || !client()->isConnected()) return;
    runtime().scenes().loadScene(online::kEntrySceneIndex);
}

void gameManager::LeaveRoom() {
    if (net::Client* c = client()) c->leaveRoom();
}

}  // namespace ef::game
