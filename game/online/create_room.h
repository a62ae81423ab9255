#pragma once
// The create-room control: a visible, open two-player room named by the text
// the player typed, in the default lobby.
#include "game/online/networked.h"

namespace ef {
class UiText;
}

namespace ef::game {

class CreateRoom : public Networked<> {
public:
    static constexpr const char* kClassName = "CreateRoom";
    static void describe(ClassBuilder<CreateRoom>& c);

    Ref<UiText> _roomName;  // scene
    UiText* RoomName() const { return _roomName.get(); }

    void OnClick_CreateRoom();
    void onCreateRoomFailed(net::ErrorCode code, const std::string& message) override;
};

}  // namespace ef::game
