#pragma once
// The manager of the lobby scene: its two panels, the lobby panel and the
// room panel, siblings under one screen. The panel drawn last among its
// siblings is the one in front.
#include "engine/core/component.h"

namespace ef::game {

class LobbyCanvas;
class CurrentRoomCanvas;

class MainCanvasManager : public Component {
public:
    static constexpr const char* kClassName = "MainCanvasManager";
    static void describe(ClassBuilder<MainCanvasManager>& c);

    static inline Ref<MainCanvasManager> Instance;

    Ref<LobbyCanvas> _lobbyCanvas;              // scene
    Ref<CurrentRoomCanvas> _currentRoomCanvas;  // scene

    LobbyCanvas* lobbyCanvas() const { return _lobbyCanvas.get(); }
    CurrentRoomCanvas* currentRoomCanvas() const { return _currentRoomCanvas.get(); }

    void onCreated() override { Instance = this; }
};

// Draws the panel of `panel` last among its siblings, in front of them.
void bringToFront(const Component* panel);

}  // namespace ef::game
