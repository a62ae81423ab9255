/*
 * Makes the user-interface component classes known to the global ClassRegistry, which has to
 * happen before scenes that use them are loaded.
 */
#include "engine/ui/ui_components.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace ef {

void registerUiComponents() {
    // A new component class needs its own line here and its header included above.
    auto& r = ClassRegistry::global();
    r.ensure<UiCanvas>();
    r.ensure<UiRect>();
    r.ensure<UiImage>();
    r.ensure<UiText>();
    r.ensure<UiButton>();
    r.ensure<UiSlider>();
    r.ensure<UiInputField>();
    r.ensure<UiScrollView>();
    r.ensure<UiLayoutGroup>();
}

}  // namespace ef
