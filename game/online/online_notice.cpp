/*
 * Turns the client's notifications into one box of text and, when the box goes, into a scene
 * change. Each event handler picks a string key, a follow-up and whether the notice is held, and
 * passes them to show(). The timer in onFrame(), a tap and hide() all end in dismiss(), which
 * closes the box and runs the follow-up once. An empty key is the mark that no notice is up. There
 * is no queue: a new notice replaces the current one together with its follow-up.
 */
#include "game/online/online_notice.h"

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/online/online_names.h"

namespace ef::game {
namespace {

constexpr int kCanvasOrder = 900;  // above the scenes' interfaces, below the framework's panels
constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.85f};
constexpr Color kTextColor{1, 0.96f, 0.88f, 1};
constexpr Vec2 kTopCentre{0.5f, 0};
constexpr Vec2 kBoxOffset{0, 190};  // below the scenes' top row of buttons and their headings
constexpr Vec2 kBoxSize{760, 90};
constexpr float kFontSize = 32;

// The scenes of online play; elsewhere a lost connection concerns nobody.
constexpr const char* kOnlineScenes[] = {"Lobby", "QuickMatch", "room1", "room2"};
constexpr const char* kLobbyScene = "Lobby";
constexpr int kMenuSceneIndex = 1;

}  // namespace

OnlineNotice& OnlineNotice::create(Runtime& runtime) {
    Object& root = runtime.createObject("OnlineNotice");
    root.setLayer(Object::kUiLayer);
    // The box and label are children of this root, so the whole notice survives a scene load,
    // including one that dismiss() starts.
    root.keepAcrossLoads();
    root.addComponent<UiCanvas>()->setOrder(kCanvasOrder);
    Object& box = runtime.createObject("NoticeBox", &root.transform());
    box.setLayer(Object::kUiLayer);
    auto* rect = box.addComponent<UiRect>();
    rect->setAnchors(kTopCentre, kTopCentre);
    rect->setPivot(kTopCentre);
    rect->setPosition(kBoxOffset);
    rect->setSize(kBoxSize);
    box.addComponent<UiImage>()->setColor(kBackdrop);
    Object& label = runtime.createObject("NoticeText", &box.transform());
    label.setLayer(Object::kUiLayer);
    auto* labelRect = label.addComponent<UiRect>();
    labelRect->setAnchors({0, 0}, {1, 1});
    labelRect->setPivot({0.5f, 0.5f});
    // The anchors span the whole box, so the size is a difference from it: 760 by 90 less 24 and
    // 12 leaves 736 by 78 for the text.
    labelRect->setSize({-24, -12});
    auto* text = label.addComponent<UiText>();
    text->setFontSize(kFontSize);
    text->setColor(kTextColor);
    text->setAlignment(UiAlign::Center);
    text->setWrap(true);
    OnlineNotice& notice = *root.addComponent<OnlineNotice>();
    notice.text_ = text;
    notice.box_ = &box;
    box.addComponent<UiButton>()->onClick().add(notice, &OnlineNotice::dismiss);
    // Only the box is hidden. The root stays active, so the component goes on hearing the client
    // and running its frames.
    box.setActive(false);
    return notice;
}

void OnlineNotice::show(const std::string& key, Then then, bool held) {
    log::info("notice: " + key, "net");
    key_ = key;
    then_ = then;
    held_ = held;
    // Set for a held notice too, but onFrame() does not count it down.
    left_ = kShowSeconds;
    if (UiText* t = text_.get()) t->setText(StringTable::current().text(key));
    if (Object* box = box_.get()) box->setActive(true);
}

void OnlineNotice::dismiss() {
    // Makes a second call harmless, such as a tap after the time has run out.
    if (key_.empty()) return;
    key_.clear();
    if (Object* box = box_.get()) box->setActive(false);
    // A player who has left on their own meanwhile stays where they went.
    SceneManager& scenes = runtime().scenes();
    net::Client* c = client();
    // The follow-up is reset as it is read, so it cannot run again for a later notice.
    switch (std::exchange(then_, Then::Stay)) {
        case Then::Stay: break;
        case Then::Lobby:
            // The lobby loads only if leaveRoom() reports success.
            if (c && c->leaveRoom()) scenes.loadScene(kLobbyScene);
            break;
        case Then::Menu:
            if (inOnlineScene()) scenes.loadScene(kMenuSceneIndex);
            break;
    }
}

void OnlineNotice::hide(const std::string& key) {
    // A notice that has replaced this one stays: when "online.partnerLeft" has taken over from
    // "online.partnerReconnecting", hiding the latter changes nothing.
    if (key_ != key) return;
    // Dropping the follow-up first keeps dismiss() from changing the scene.
    then_ = Then::Stay;
    dismiss();
}

void OnlineNotice::onFrame() {
    if (key_.empty() || held_) return;
    // Unscaled time, so a notice still goes after 3 seconds while the game's time is slowed or
    // stopped.
    left_ -= gameTime().unscaledDeltaTime();
    if (left_ <= 0) dismiss();
}

bool OnlineNotice::inOnlineScene() const {
    const std::string& scene = runtime().scenes().activeSceneName();
    for (const char* name : kOnlineScenes)
        if (scene == name) return true;
    return false;
}

// Quick match: the master plays on in "room1" (its game manager takes it there).
// Lobby path: the match is over, back to the lobby.
void OnlineNotice::onParticipantLeft(const net::Participant&) {
    const net::Client* c = client();
    if (!c || !c->inRoom() || !inOnlineScene()) return;
    // The quick-match test comes first because both paths can be in "room2"; only the lobby path
    // then leads back to the lobby. A lobby-path partner leaving in another scene brings no
    // notice.
    if (c->gameVersion() == online::kQuickMatchVersion) show("online.partnerLeft");
    else if (runtime().scenes().activeSceneName() == online::kMatchScene) show("online.partnerLeft", Then::Lobby);
}

// A disconnect this device asked for tells the player nothing.
void OnlineNotice::onDisconnected(net::ErrorCode cause, const std::string&) {
    if (cause == net::ErrorCode::Closed || !inOnlineScene()) return;
    // Any cause other than these two gets the general text. The new key also replaces a held
    // "online.reconnecting", so this notice runs out and leads to the menu.
    const char* key = cause == net::ErrorCode::ServerShutdown ? "online.serverStopped"
                      : cause == net::ErrorCode::SeatReleased ? "online.seatReleased"
                                                              : "online.serverGone";
    show(key, Then::Menu);
}

// Held, since the length of a reconnect is unknown; a tap only closes the box and leaves the
// reconnect alone.
void OnlineNotice::onReconnecting() { show("online.reconnecting", Then::Stay, true); }

void OnlineNotice::onReconnected() { hide("online.reconnecting"); }

// Ends through onParticipantBack(), or is replaced when onParticipantLeft() shows its own notice.
void OnlineNotice::onParticipantAway(const net::Participant&) { show("online.partnerReconnecting", Then::Stay, true); }

void OnlineNotice::onParticipantBack(const net::Participant&) { hide("online.partnerReconnecting"); }

}  // namespace ef::game
