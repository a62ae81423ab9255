/*
 * Connects a level button to the direct load of its scene. The click handler is attached when the
 * object starts, and also stays bindable by name.
 */
#include "game/frontend/select_level.h"

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_button.h"

namespace ef::game {

void selectLevel::describe(ClassBuilder<selectLevel>& c) {
    c.field("level", &selectLevel::level).field("audioClick", &selectLevel::audioClick).method("selectLV", &selectLevel::selectLV);
}

void selectLevel::onStart() {
    btn = object().getComponent<UiButton>();
    // An object without a UiButton gets no handler; selectLV then runs only when something else
    // calls it.
    if (UiButton* b = btn.get()) b->onClick().add(*this, &selectLevel::selectLV);
}

void selectLevel::selectLV() {
    if (AudioSource* a = audioClick.get()) a->play();
    runtime().scenes().loadScene(level);
}

}  // namespace ef::game
