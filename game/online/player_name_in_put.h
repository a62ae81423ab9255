#pragma once
// The player-name field: shows the name stored under "PlayerName" and makes
// the typed name the device's nickname (with one trailing space). The stored
// name is written without an explicit save of the preference store.
#include <string>

#include "game/online/networked.h"

namespace ef::game {

class playerNameInPut : public Networked<> {
public:
    static constexpr const char* kClassName = "playerNameInPut";
    static void describe(ClassBuilder<playerNameInPut>& c);

    // The name field's edit event, with the field's text.
    void SetPlayerName(const std::string& value);

    void onStart() override;

private:
    static constexpr const char* playerNamePerfKey = "PlayerName";
};

}  // namespace ef::game
