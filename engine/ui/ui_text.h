#pragma once
// A UTF-8 text drawn inside its UiRect: size in design pixels, colour,
// alignment, optional wrapping at the rectangle's width. The font is chosen
// by `font`; Auto (the default) takes the CJK font for any text that holds CJK
// characters, so Chinese text always renders. With `fitHeight` the layout
// pass makes the rectangle as tall as the (wrapped) text, so a long text can
// be the content of a scroll view. With `textKey` set, the text is that key's
// entry in the current language of the string table (string_table.h), taken
// when the object is created; setText() replaces it.
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/text_measurer.h"
#include "engine/ui/ui_enums.h"

namespace ef {

class UiText : public Component {
public:
    static constexpr const char* kClassName = "UiText";
    static void describe(ClassBuilder<UiText>& c);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const std::string& textKey() const { return textKey_; }
    // Shows the entry of `key` in the string table's current language.
    void setTextKey(std::string key);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    UiAlign alignment() const { return alignment_; }
    void setAlignment(UiAlign a) { alignment_ = a; }
    UiFont font() const { return font_; }
    void setFont(UiFont f) { font_ = f; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    bool hitTarget() const { return hitTarget_; }
    void setHitTarget(bool on) { hitTarget_ = on; }
    bool fitHeight() const { return fitHeight_; }
    void setFitHeight(bool on) { fitHeight_ = on; }

    // Height of the text laid out `width` wide (remembered while nothing changes).
    float measuredHeight(const TextMeasurer& measurer, float width) const;

    // The font the text is drawn with.
    FontKind fontKind() const;
    // The style of a run drawn in `box` (design pixels), its size scaled by `scale`.
    TextRun style(const Rect& box, float scale) const;

    void onCreated() override;

private:
    std::string text_;
    std::string textKey_;
    float fontSize_ = 24;
    Color color_{0, 0, 0, 1};
    UiAlign alignment_ = UiAlign::TopLeft;
    UiFont font_ = UiFont::Auto;
    bool wrap_ = false;
    bool hitTarget_ = false;
    bool fitHeight_ = false;
    struct Measured {
        std::string text;
        float width = -1, size = 0, height = 0;
        FontKind font = FontKind::Latin;
        bool wrap = false;
    };
    mutable Measured measured_;
};

}  // namespace ef
