#include "engine/ui/ui_text.h"

namespace ef {

void UiText::describe(ClassBuilder<UiText>& c) {
    c.field("text", &UiText::text_)
        .field("fontSize", &UiText::fontSize_)
        .field("color", &UiText::color_)
        .field("alignment", &UiText::alignment_)
        .field("font", &UiText::font_)
        .field("wrap", &UiText::wrap_)
        .field("hitTarget", &UiText::hitTarget_);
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
    run.hAlign = static_cast<HAlign>(static_cast<int>(alignment_) % 3);
    run.vAlign = static_cast<VAlign>(static_cast<int>(alignment_) / 3);
    run.wrap = wrap_;
    return run;
}

}  // namespace ef
