#pragma once
// What the player is told when online play breaks off: the partner left, the
// server went away or stopped, this device or the partner reconnecting. One box near the top of the screen, above every
// scene's interface and kept across scene loads (the online service creates
// it). A notice goes after a moment or on a tap, and then takes the player
// where the fault leaves them: back to the lobby, to the main menu, or nowhere
// (the quick-match master plays on alone in "room1").
#include <string>

#include "game/online/networked.h"

namespace ef {
class UiText;
}

namespace ef::game {

class OnlineNotice : public Networked<> {
public:
    static constexpr const char* kClassName = "OnlineNotice";
    static constexpr float kShowSeconds = 3;

    enum class Then { Stay, Lobby, Menu };

    // The notice object of `runtime`, with its box (hidden).
    static OnlineNotice& create(Runtime& runtime);

    // Shows the string table's text for `key`; `then` runs when it goes. A held
    // notice stays until what it tells of is over (hide()) or a tap.
    void show(const std::string& key, Then then = Then::Stay, bool held = false);
    // Takes the notice for `key` away, if it is the one shown, doing nothing more.
    void hide(const std::string& key);
    void dismiss();
    // The key shown now; empty when no notice is up.
    const std::string& shown() const { return key_; }

    void onFrame() override;
    void onParticipantLeft(const net::Participant& participant) override;
    void onDisconnected(net::ErrorCode cause, const std::string& message) override;
    void onReconnecting() override;
    void onReconnected() override;
    void onParticipantAway(const net::Participant& participant) override;
    void onParticipantBack(const net::Participant& participant) override;

private:
    bool inOnlineScene() const;

    Ref<UiText> text_;
    ObjectRef box_;
    std::string key_;
    Then then_ = Then::Stay;
    float left_ = 0;  // seconds until the notice goes
    bool held_ = false;
};

}  // namespace ef::game
