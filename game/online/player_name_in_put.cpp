/*
 * Loads the stored player name into the input field and the client's nickname at the start, and on
 * each edit updates both the nickname and the stored name.
 */
#include "game/online/player_name_in_put.h"

#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_input_field.h"

namespace ef::game {

void playerNameInPut::describe(ClassBuilder<playerNameInPut>& c) {
    c.method("SetPlayerName", &playerNameInPut::SetPlayerName);
}

void playerNameInPut::onStart() {
    std::string name;
    const PrefStore& store = PrefStore::current();
    auto* field = object().getComponent<UiInputField>();
    if (field && store.hasKey(playerNamePerfKey)) {
        name = store.getString(playerNamePerfKey);
        field->setText(name);
    }
    // The nickname is set even when nothing was loaded; name is then still empty.
    if (net::Client* c = client()) c->setNickname(name);
}

void playerNameInPut::SetPlayerName(const std::string& value) {
    if (net::Client* c = client()) c->setNickname(value + " ");
    // Stored without the added space, so the field later shows just what was typed.
    PrefStore::current().setString(playerNamePerfKey, value);
}

}  // namespace ef::game
