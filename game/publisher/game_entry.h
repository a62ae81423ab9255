#pragma once
// The publisher framework's root component, on the object "Game Framework" of
// the entry scene. It keeps its object across scene loads (never twice), adds
// the framework components (event bus, adverts, panels, the receiver that the
// settings choose), runs the start-up check (the privacy agreement), and every
// frame delivers the host's messages and then the bus's events.
//
// The application calls Configure before the first scene; game code reaches
// the framework through the static accessors, each null while it is missing:
//
//     if (auto* bus = GameEntry::Event()) bus->Subscribe(ReviveEvent::EventId, EventHandler(this, &X::OnRevive));
//     if (auto* ad = GameEntry::Ad()) ad->ShowRewardedVideoAd({"REVIVE"});
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/publisher/framework_settings.h"
#include "host/game_platform.h"
#include "host/host_inbox.h"

namespace ef::game {

class AdComponent;
class AntiaddictionComponent;
class EventComponent;
class MsgReceiver;

class GameEntry : public Component {
public:
    static constexpr const char* kClassName = "GameEntry";
    static constexpr const char* kObjectName = "Game Framework";
    static constexpr const char* kAgreementFormClass = "AgreementForm";

    // Settings and host shell of the framework object created next. Without a
    // call: default settings (nothing saved) and the desktop host shell.
    static void Configure(FrameworkSettings settings, std::shared_ptr<host::GamePlatform> platform);

    static GameEntry* Instance();
    static EventComponent* Event();
    static AdComponent* Ad();
    static AntiaddictionComponent* Antiaddiction();
    static MsgReceiver* Receiver();
    static Language CurrentLanguage();

    // The privacy agreement form's agree button: records the agreement in the
    // settings file. The form's own path leads on from there.
    static void RecordPrivacyAgreement();

    const FrameworkSettings& settings() const { return settings_; }
    // A developer start straight into a scene: no start-up check, no hand-over.
    void skipStartupCheck() { skipStartupCheck_ = true; }
    // The framework object as the entry scene makes it, for such a start.
    static GameEntry& CreateWithoutStartupCheck(Runtime& runtime);

    void onCreated() override;
    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    void addFrameworkComponents();
    void runStartupCheck();
    bool showAgreementForm();
    void handOver();
    void deliverHostMessages();
    // A framework line for the log and the on-screen log panel.
    void note(std::string line);

    FrameworkSettings settings_;
    bool duplicate_ = false;
    bool skipStartupCheck_ = false;
    bool checkPending_ = false;
    int sceneListener_ = 0;
    std::vector<host::HostMessage> messages_;
};

}  // namespace ef::game
