#pragma once
// One row of the room list: a button that joins the room its label names.
#include <string>

#include "engine/core/component.h"

namespace ef {
class UiText;
}

namespace ef::game {

class RoomListing : public Component {
public:
    static constexpr const char* kClassName = "RoomListing";
    static void describe(ClassBuilder<RoomListing>& c);

    std::string RoomName;       // the room this row stands for
    bool Updated = false;       // mark of the current room-list pass
    Ref<UiText> _roomNameText;  // scene (inside the template)
    UiText* RoomNameText() const { return _roomNameText.get(); }

    void SetRoomNameText(const std::string& text);

    void onStart() override;
    void onDestroyed() override;
};

}  // namespace ef::game
