#pragma once
// The framework's panels, reached as GameEntry::Antiaddiction(): a loading
// panel shown while the framework starts and an on-screen log panel. Both are
// child objects of the framework object; scenes hide them on request.
#include "engine/core/component.h"

namespace ef::game {

class AntiaddictionComponent : public Component {
public:
    static constexpr const char* kClassName = "AntiaddictionComponent";
    static constexpr const char* kLoadingPanelName = "LoadingPanel";
    static constexpr const char* kLogPanelName = "LogPanel";

    void ShowLoadingPanel(bool show);
    void CanvasLogEnable(bool enable);

    Object* loadingPanel() const { return m_LoadingPanel.get(); }
    Object* logPanel() const { return m_LogPanel.get(); }

    void onCreated() override;

private:
    ObjectRef m_LoadingPanel;
    ObjectRef m_LogPanel;
};

}  // namespace ef::game
