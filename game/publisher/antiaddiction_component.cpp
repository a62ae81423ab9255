#include "game/publisher/antiaddiction_component.h"

#include "engine/core/runtime.h"

namespace ef::game {

void AntiaddictionComponent::onCreated() {
    m_LoadingPanel = &runtime().createObject(kLoadingPanelName, &transform());
    m_LogPanel = &runtime().createObject(kLogPanelName, &transform());
}

void AntiaddictionComponent::ShowLoadingPanel(bool show) {
    if (Object* panel = m_LoadingPanel.get()) panel->setActive(show);
}

void AntiaddictionComponent::CanvasLogEnable(bool enable) {
    if (Object* panel = m_LogPanel.get()) panel->setActive(enable);
}

}  // namespace ef::game
