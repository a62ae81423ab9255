/*
 * Builds two corner panels in code and keeps references to them for later switching. Each is a
 * canvas object with a box, and the box holds one text. The log keeps its lines in m_Lines apart
 * from the label, so logText can rebuild the whole text after each change.
 */
#include "game/publisher/antiaddiction_component.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace ef::game {
namespace {

constexpr int kCanvasOrder = 1000;  // above every scene's user interface
constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.7f};
constexpr Color kTextColor{0.95f, 0.95f, 0.95f, 1};

// A canvas holding one box at a corner (anchor and pivot `corner`, inset by `offset`).
Object& cornerBox(Runtime& runtime, Transform& parent, const char* name, Vec2 corner, Vec2 offset, Vec2 size) {
    Object& panel = runtime.createObject(name, &parent);
    panel.setLayer(Object::kUiLayer);
    panel.addComponent<UiCanvas>()->setOrder(kCanvasOrder);
    Object& box = runtime.createObject("Box", &panel.transform());
    box.setLayer(Object::kUiLayer);
    auto* rect = box.addComponent<UiRect>();
    rect->setAnchors(corner, corner);
    // The pivot equals the anchor, so the offset runs from the parent's corner to the same corner
    // of the box: {1, 1} with {-24, -24} sets it 24 units in from both edges.
    rect->setPivot(corner);
    rect->setPosition(offset);
    rect->setSize(size);
    auto* image = box.addComponent<UiImage>();
    image->setColor(kBackdrop);
    image->setHitTarget(false);
    return box;
}

UiText& textIn(Runtime& runtime, Object& box, std::string text, float size, UiAlign align) {
    Object& label = runtime.createObject("Text", &box.transform());
    label.setLayer(Object::kUiLayer);
    auto* rect = label.addComponent<UiRect>();
    rect->setAnchors({0, 0}, {1, 1});
    // With anchors stretched over the box the size is a difference: a 220 by 48 box gives a 204 by
    // 40 label.
    rect->setSize({-16, -8});  // a margin inside the box
    rect->setPivot({0.5f, 0.5f});
    auto* t = label.addComponent<UiText>();
    t->setText(std::move(text));
    t->setFontSize(size);
    t->setColor(kTextColor);
    t->setAlignment(align);
    t->setWrap(true);
    return *t;
}

}  // namespace

void AntiaddictionComponent::onCreated() {
    Runtime& rt = runtime();
    Object& loading = cornerBox(rt, transform(), kLoadingPanelName, {1, 1}, {-24, -24}, {220, 48});
    textIn(rt, loading, StringTable::current().text("framework.loading"), 24, UiAlign::Center);
    // cornerBox returns the box, so its parent is the canvas; switching that off hides backdrop
    // and text together.
    m_LoadingPanel = &loading.transform().parent()->object();
    Object& log = cornerBox(rt, transform(), kLogPanelName, {0, 1}, {16, -16}, {560, 130});
    // Starts from m_Lines, so lines appended before this point show up too.
    m_LogText = &textIn(rt, log, logText(), 18, UiAlign::TopLeft);
    m_LogPanel = &log.transform().parent()->object();
}

void AntiaddictionComponent::ShowLoadingPanel(bool show) {
    if (Object* panel = m_LoadingPanel.get()) panel->setActive(show);
}

void AntiaddictionComponent::CanvasLogEnable(bool enable) {
    if (Object* panel = m_LogPanel.get()) panel->setActive(enable);
}

void AntiaddictionComponent::AppendLog(std::string line) {
    // Kept even while there is no label. With kLogLines at 5, a sixth line pushes out the first.
    m_Lines.push_back(std::move(line));
    while (m_Lines.size() > kLogLines) m_Lines.pop_front();
    if (UiText* text = m_LogText.get()) text->setText(logText());
}

std::string AntiaddictionComponent::logText() const {
    std::string text;
    for (const std::string& line : m_Lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace ef::game
