#pragma once
// Turns host messages into game actions: the host calls one of five entry points
// on the framework object "Game Framework" with one string, the argument the game
// gave its request; the string selects a handler in m_MsgDic (exact match).
// The entry points are registered methods with a string argument, so a host
// message reaches them by object and method name.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"

namespace ef::game {

class MsgReceiver : public Component {
public:
    using ProcessEvent = std::function<void(const std::string& args)>;

    // False when `args` is empty or already has a handler.
    bool AddEvent(const std::string& args, ProcessEvent processEvent);
    bool HasEvent(const std::string& args) const;
    // False when `args` is empty or has no handler.
    bool RemoveEvent(const std::string& args);
    std::size_t EventCount() const { return m_MsgDic.size(); }
    // Calls the handler stored under `args`; false, with a warning, when there is none.
    bool MsgProcess(const std::string& args);

    // Host entry points; which one the host uses makes no difference.
    void OnPaySuccess(const std::string& args) { MsgProcess(args); }
    void OnRewardedVideoAdSuccess(const std::string& args) { MsgProcess(args); }
    void OnBannerAdSuccess(const std::string& args) { MsgProcess(args); }
    void OnFullScreeAdSuccess(const std::string& args) { MsgProcess(args); }
    void OnNativeAdSuccess(const std::string& args) { MsgProcess(args); }

protected:
    template <class T>
    static void describeEntryPoints(ClassBuilder<T>& c) {
        c.method("OnPaySuccess", &T::OnPaySuccess)
            .method("OnRewardedVideoAdSuccess", &T::OnRewardedVideoAdSuccess)
            .method("OnBannerAdSuccess", &T::OnBannerAdSuccess)
            .method("OnFullScreeAdSuccess", &T::OnFullScreeAdSuccess)
            .method("OnNativeAdSuccess", &T::OnNativeAdSuccess);
    }
    // Whether stored handlers may run now.
    virtual bool CanProcess() const { return true; }

private:
    std::unordered_map<std::string, ProcessEvent> m_MsgDic;
};

}  // namespace ef::game
