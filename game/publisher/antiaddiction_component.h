#pragma once
// The framework's panels, reached as GameEntry::Antiaddiction(): a loading
// label shown while the framework starts and an on-screen log of the
// framework's own lines. Both are small corner panels over every scene (they
// never take pointers); scenes hide them on request.
#include <deque>
#include <string>

#include "engine/core/component.h"

namespace ef {
class UiText;
}

namespace ef::game {

class AntiaddictionComponent : public Component {
public:
    static constexpr const char* kClassName = "AntiaddictionComponent";
    static constexpr const char* kLoadingPanelName = "LoadingPanel";
    static constexpr const char* kLogPanelName = "LogPanel";
    static constexpr std::size_t kLogLines = 5;

    void ShowLoadingPanel(bool show);
    void CanvasLogEnable(bool enable);
    // Adds a line to the on-screen log (the oldest goes beyond kLogLines).
    void AppendLog(std::string line);

    Object* loadingPanel() const { return m_LoadingPanel.get(); }
    Object* logPanel() const { return m_LogPanel.get(); }
    std::string logText() const;

    void onCreated() override;

private:
    ObjectRef m_LoadingPanel;
    ObjectRef m_LogPanel;
    Ref<UiText> m_LogText;
    std::deque<std::string> m_Lines;
};

}  // namespace ef::game
