#pragma once
// The room panel: the master's colour choice (red or blue) and the two start
// buttons. Starting publishes the colour as the room property "red", so every
// device reads the master's choice after the lobby scene is gone, then loads
// the match scene "room2" through the service. The buttons that only the
// master may use show as disabled on the other devices.
#include <vector>

#include "game/online/networked.h"

namespace ef {
class UiButton;
}

namespace ef::game {

class CurrentRoomCanvas : public Networked<> {
public:
    static constexpr const char* kClassName = "CurrentRoomCanvas";
    static void describe(ClassBuilder<CurrentRoomCanvas>& c);

    static inline Ref<CurrentRoomCanvas> Instance;

    bool red = true;  // the master's choice: true = red, false = blue
    std::vector<Ref<UiButton>> masterButtons;  // scene: colour, start and open/close

    void OnClickStartSync();     // the room stays open and visible
    void OnClickStartDelayed();  // closes and hides the room first
    void SLNVRed();
    void SLNVBlue();

    void onStart() override;
    void onFrame() override;

    // The colour the room's master chose for the current room (red when it has not said).
    static bool masterChoseRed(const net::Client& client);

private:
    bool master() const;
    void startMatch();
};

}  // namespace ef::game
