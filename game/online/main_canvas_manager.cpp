/*
 * Binds the manager's two panel fields by name and brings a given panel to the front; a null panel
 * leaves the order as it was.
 */
#include "game/online/main_canvas_manager.h"

#include "game/online/current_room_canvas.h"
#include "game/online/lobby_canvas.h"

namespace ef::game {

void MainCanvasManager::describe(ClassBuilder<MainCanvasManager>& c) {
    c.field("_lobbyCanvas", &MainCanvasManager::_lobbyCanvas)
        .field("_currentRoomCanvas", &MainCanvasManager::_currentRoomCanvas);
}

void bringToFront(const Component* panel) {
    if (panel) panel->transform().setAsLastSibling();
}

}  // namespace ef::game
