/*
 * Settles what a text object shows and how it is drawn: the string table entry for its key, the
 * font, a remembered height for the layout pass and the style of the run handed to drawing.
 */
#include "engine/ui/ui_text.h"

#include "engine/ui/string_table.h"

namespace ef {

void UiText::describe(ClassBuilder<UiText>& c) {
    c.field("text", &UiText::text_)
        .field("textKey", &UiText::textKey_)
        .field("fontSize", &UiText::fontSize_)
        .field("color", &UiText::color_)
        .field("alignment", &UiText::alignment_)
        .field("font", &UiText::font_)
        .field("wrap", &UiText::wrap_)
        .field("hitTarget", &UiText::hitTarget_)
        .field("fitHeight", &UiText::fitHeight_);
}

void UiText::setTextKey(std::string key) {
    textKey_ = std::move(key);
    text_ = StringTable::current().text(textKey_);
}

void UiText::onCreated() {
    if (!textKey_.empty()) text_ = StringTable::current().text(textKey_);
}

float UiText::measuredHeight(const TextMeasurer& measurer, float width) const {
    const FontKind font = fontKind();
    Measured& m = measured_;
    // Text, width, size, font and wrapping are all compared, so the setters need not clear the
    // stored result; the initial width of -1 matches no real width.
    if (m.width != width || m.size != fontSize_ || m.font != font || m.wrap != wrap_ || m.text != text_) {
        m = {text_, width, fontSize_, measurer.measure(text_, font, fontSize_, wrap_ ? width : 0).y, font, wrap_};
    }
    return m.height;
}

FontKind UiText::fontKind() const {
    switch (font_) {
        case UiFont::Latin: return FontKind::Latin;
        case UiFont::Cjk: return FontKind::Cjk;
        case UiFont::Auto: break;
    }
    return fontFor(text_);
}

TextRun UiText::style(const Rect& box, float scale) const {
    TextRun run;
    run.font = fontKind();
    run.pixelSize = fontSize_ * scale;
    run.color = color_;
    run.box = box;
    // The enum counts row by row in three columns: value 5 gives 5 % 3 = 2 across and 5 / 3 = 1
    // down. Reordering UiAlign, HAlign or VAlign breaks this.
    run.hAlign = static_cast<HAlign>(static_cast<int>(alignment_) % 3);
    run.vAlign = static_cast<VAlign>(static_cast<int>(alignment_) / 3);
    run.wrap = wrap_;
    return run;
}

}  // namespace ef
