/*
 * Sets up the publisher framework on one object that outlives scene loads, then drives it each
 * frame. Configure leaves settings and host shell in a process-wide slot; onCreated copies the
 * settings, claims the static references and adds the components that the accessors hand out. The
 * start-up check either moves on to the loading scene or shows the agreement form, and it is
 * repeated when the entry scene is loaded again. A second framework object marks itself as a
 * duplicate and takes no part in any of this.
 */
#include "game/publisher/game_entry.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/antiaddiction_component.h"
#include "game/publisher/constant.h"
#include "game/publisher/event_component.h"
#include "game/publisher/host_message.h"
#include "game/publisher/native_msg_receiver.h"
#include "game/publisher/pc_msg_receiver.h"
#include "game/publisher/web_msg_receiver.h"
#include "game/scene_numbers.h"
#include "host/desktop/platform_desktop.h"

namespace ef::game {
namespace {

constexpr const char* kTag = "publisher";

struct Configuration {
    FrameworkSettings settings;
    std::shared_ptr<host::GamePlatform> platform;
};

// Built on first use and kept until the process ends, so a framework object created later starts
// from the same values.
Configuration& configuration() {
    static Configuration c;
    return c;
}

// The framework's single-instance references.
Ref<GameEntry> s_Instance;
Ref<EventComponent> s_Event;
Ref<AdComponent> s_Ad;
Ref<AntiaddictionComponent> s_Antiaddiction;
Ref<MsgReceiver> s_Receiver;

// Reuses a component that the scene already placed on the object, so that no second one is added
// beside it.
template <class T>
T& componentOn(Object& object) {
    if (T* existing = object.getComponent<T>()) return *existing;
    return *object.addComponent<T>();
}

MsgReceiver& attachReceiver(Object& object, ReceiverKind kind) {
    switch (kind) {
        case ReceiverKind::Native: return componentOn<NativeMsgReceiver>(object);
        case ReceiverKind::Web: return componentOn<WebMsgReceiver>(object);
        case ReceiverKind::Desktop: break;
    }
    return componentOn<PCMsgReceiver>(object);
}

// Searches depth first, the object itself before its children, and stops at the first match.
Component* findComponentNamed(const Transform& at, std::string_view className) {
    if (Component* c = at.object().getComponent(className)) return c;
    for (const Transform* child : at.children())
        if (Component* c = findComponentNamed(*child, className)) return c;
    return nullptr;
}

}  // namespace

void GameEntry::Configure(FrameworkSettings settings, std::shared_ptr<host::GamePlatform> platform) {
    // A framework object that already exists keeps the settings it copied in onCreated.
    configuration() = {std::move(settings), std::move(platform)};
}

GameEntry& GameEntry::CreateWithoutStartupCheck(Runtime& runtime) {
    auto* entry = runtime.createObject(kObjectName).addComponent<GameEntry>();
    // onStart reads this flag, so it has to be set before the new component starts.
    entry->skipStartupCheck();
    return *entry;
}

GameEntry* GameEntry::Instance() { return s_Instance.get(); }
EventComponent* GameEntry::Event() { return s_Event.get(); }
AdComponent* GameEntry::Ad() { return s_Ad.get(); }
AntiaddictionComponent* GameEntry::Antiaddiction() { return s_Antiaddiction.get(); }
MsgReceiver* GameEntry::Receiver() { return s_Receiver.get(); }

Language GameEntry::CurrentLanguage() {
    const GameEntry* entry = Instance();
    return entry ? entry->settings_.language : configuration().settings.language;
}

void GameEntry::RecordPrivacyAgreement() {
    if (GameEntry* entry = Instance()) entry->settings_.savePrivacyAgreement();
    else configuration().settings.savePrivacyAgreement();
    // Marks the configured copy too, so a framework object created later in this process does not
    // ask again.
    configuration().settings.privacyAgreed = true;
}

void GameEntry::onCreated() {
    if (Instance() && Instance() != this) {
        // Must be set before the object is destroyed: onDestroyed checks it, and without it the
        // copy would clear the static references of the surviving object.
        duplicate_ = true;
        log::warning("framework object already exists, the copy is removed", kTag);
        runtime().destroy(object());
        return;
    }
    s_Instance = this;
    object().setName(kObjectName);
    object().keepAcrossLoads();
    // Has to come before addFrameworkComponents, which reads the receiver and the reward choice
    // from settings_.
    settings_ = configuration().settings;
    addFrameworkComponents();
    // A load that happens before this component has started is left to onStart. A later one only
    // raises a flag, so the check runs from onFrame and not inside the scene callback.
    sceneListener_ = runtime().scenes().addSceneLoadedListener([this](const SceneEntry& scene) {
        // The entry scene opened again later (after an online match): check again.
        if (started() && scene.name == scenes::kEntryScene) checkPending_ = true;
    });
}

void GameEntry::addFrameworkComponents() {
    Object& root = object();
    s_Event = &componentOn<EventComponent>(root);
    AdComponent& ad = componentOn<AdComponent>(root);
    ad.m_SimulatedRewards = settings_.m_SimulatedRewards;
    ad.m_CurrentGamePlatform = configuration().platform;
    if (!ad.m_CurrentGamePlatform) ad.m_CurrentGamePlatform = std::make_shared<host::PlatformDesktop>();
    s_Ad = &ad;
    // Assigned before the note below, because note reaches the on-screen log only through this
    // reference.
    s_Antiaddiction = &componentOn<AntiaddictionComponent>(root);
    note(std::string("framework receiver: ") + receiverKindName(settings_.receiver) +
         (settings_.m_SimulatedRewards ? ", simulated rewards" : ""));
    s_Receiver = &attachReceiver(root, settings_.receiver);
}

void GameEntry::onStart() {
    if (!duplicate_ && !skipStartupCheck_) runStartupCheck();
}

void GameEntry::onFrame() {
    if (duplicate_) return;
    if (checkPending_) {
        // Cleared first, so a request raised while the check runs is kept for the next frame.
        checkPending_ = false;
        runStartupCheck();
    }
    deliverHostMessages();
    if (EventComponent* bus = Event()) bus->OnUpdate(runtime().time().deltaTime(), runtime().time().unscaledDeltaTime());
}

void GameEntry::onDestroyed() {
    if (duplicate_) return;
    // The listener captures this and must not outlive the component.
    runtime().scenes().removeSceneLoadedListener(sceneListener_);
    // Handles of a runtime that ends must not match objects of a later one.
    s_Instance.reset();
    s_Event.reset();
    s_Ad.reset();
    s_Antiaddiction.reset();
    s_Receiver.reset();
}

void GameEntry::runStartupCheck() {
    if (settings_.privacyAgreed) {
        handOver();
        return;
    }
    if (showAgreementForm()) note("privacy agreement form shown");
    else log::error("隐私协议表单不存在，启动检查无法完成", kTag);
}

// Finds the form by class name and sets isOut through its field information, so the form's type is
// not needed here. A missing or non-bool isOut is skipped.
bool GameEntry::showAgreementForm() {
    Component* form = nullptr;
    for (const Object* root : runtime().roots())
        if (!form) form = findComponentNamed(root->transform(), kAgreementFormClass);
    if (!form) return false;
    // The agree and disagree layout.
    if (const FieldInfo* isOut = form->classInfo().findField("isOut"); isOut && isOut->type->kind == FieldKind::Bool)
        *static_cast<bool*>(isOut->address(*form)) = true;
    // Activates the ancestors as well, since a form below an inactive parent would stay hidden.
    for (Transform* t = &form->transform(); t; t = t->parent()) t->object().setActive(true);
    return true;
}

void GameEntry::handOver() {
    note("start-up checks done");
    // Written before the load is requested, so the loading scene's code finds it in place.
    Constant::Data::NextSceneIndex = 1;
    runtime().scenes().loadScene(scenes::kLoadingScene);
}

void GameEntry::note(std::string line) {
    // Logged before the line is moved into the panel; without panels the log is its only
    // destination.
    log::info(line, kTag);
    if (AntiaddictionComponent* panels = Antiaddiction()) panels->AppendLog(std::move(line));
}

void GameEntry::deliverHostMessages() {
    host::HostInbox::global().take(messages_);
    // The result is ignored: SendHostMessage logs its own warning, and the remaining messages are
    // still tried.
    for (const host::HostMessage& message : messages_) SendHostMessage(runtime(), message);
}

}  // namespace ef::game
