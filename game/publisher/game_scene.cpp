/*
 * Switches off the loading panel and on-screen log at start, or does nothing without the
 * framework's panels.
 */
#include "game/publisher/game_scene.h"

#include "game/publisher/antiaddiction_component.h"
#include "game/publisher/game_entry.h"

namespace ef::game {

void GameScene::onStart() {
    if (AntiaddictionComponent* panels = GameEntry::Antiaddiction()) {
        panels->ShowLoadingPanel(false);
        panels->CanvasLogEnable(false);
    }
}

}  // namespace ef::game
