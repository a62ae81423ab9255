/*
 * Polls the input flag every frame and copies the look of the matching source image onto this
 * object's image.
 */
#include "game/frontend/change_image.h"

#include "engine/ui/ui_image.h"
#include "game/level/input_manager.h"

namespace ef::game {

void changeImage::describe(ClassBuilder<changeImage>& c) {
    c.field("ima1", &changeImage::ima1).field("ima2", &changeImage::ima2);
}

void changeImage::onStart() { myImage = object().getComponent<UiImage>(); }

void changeImage::onFrame() {
    UiImage* target = myImage.get();
    const UiImage* source = (InputManager::fire ? ima1 : ima2).get();
    // Comparing first avoids setting the same look again on every frame.
    if (target && source && target->look() != source->look()) target->setLook(source->look());
}

}  // namespace ef::game
