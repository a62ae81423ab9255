/*
 * Makes the online component classes known to the global class registry in one call, so that scene
 * files and templates can refer to them by name. It has to run before the first scene or template
 * that uses one of them is built.
 */
#include "game/online/online_components.h"

#include "engine/core/class_registry.h"
#include "game/online/controller_player.h"
#include "game/online/create_room.h"
#include "game/online/current_room_canvas.h"
#include "game/online/game_manager.h"
#include "game/online/jump_and_run_movement1.h"
#include "game/online/launcher.h"
#include "game/online/leave_current_match.h"
#include "game/online/lobby_canvas.h"
#include "game/online/lobby_network.h"
#include "game/online/main_canvas_manager.h"
#include "game/online/match_controls.h"
#include "game/online/net_spawner.h"
#include "game/online/net_transform_sync.h"
#include "game/online/net_view.h"
#include "game/online/networkmanager.h"
#include "game/online/online_notice.h"
#include "game/online/player_layout_group.h"
#include "game/online/player_listing.h"
#include "game/online/player_management.h"
#include "game/online/player_movement.h"
#include "game/online/player_name_in_put.h"
#include "game/online/player_network.h"
#include "game/online/room_layout_group.h"
#include "game/online/room_listing.h"
#include "game/online/toxic_area.h"

namespace ef::game {

// A new online component needs its include above and a line here; the name used in files is the
// class's kClassName, so changing that string breaks the files that hold the old one.
void registerOnlineComponents() {
    ClassRegistry& r = ClassRegistry::global();
    // Templates of networked objects depend on this one: NetObjects::createObject() discards a
    // copy whose root has no NetView.
    r.ensure<NetView>();
    r.ensure<NetTransformSync>();
    r.ensure<NetSpawner>();
    r.ensure<MainCanvasManager>();
    r.ensure<LobbyCanvas>();
    r.ensure<LobbyNetwork>();
    r.ensure<CreateRoom>();
    r.ensure<playerNameInPut>();
    r.ensure<RoomLayoutGroup>();
    r.ensure<RoomListing>();
    r.ensure<launcher>();
    r.ensure<CurrentRoomCanvas>();
    r.ensure<PlayerLayoutGroup>();
    r.ensure<PlayerListing>();
    r.ensure<PlayerNetwork>();
    r.ensure<LeaveCurrentMatch>();
    r.ensure<PlayerManagement>();
    r.ensure<ToxicArea>();
    r.ensure<gameManager>();
    r.ensure<networkmanager>();
    r.ensure<PlayerMovement>();
    r.ensure<controllerPlayer>();
    r.ensure<JumpAndRunMovement1>();
    r.ensure<MatchControls>();
    // Unlike components placed by scene files, this one is added in code, by
    // OnlineNotice::create().
    r.ensure<OnlineNotice>();
}

}  // namespace ef::game
