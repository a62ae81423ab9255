/*
 * Counts diamonds up as they register and down as they are collected, and rewrites the text at
 * each change. Registration has to be complete before the first pickup, or key could reach 0
 * early.
 */
#include "game/mechanisms/kc_blue_text.h"

#include <string>

#include "engine/ui/ui_text.h"

namespace ef::game {

void KCblueText::describe(ClassBuilder<KCblueText>& c) {
    c.field("key", &KCblueText::key)
        .field("textkey", &KCblueText::textkey)
        .method("InitKc", &KCblueText::InitKc)
        .method("DestroyKimcuong", &KCblueText::DestroyKimcuong);
}

void KCblueText::InitKc(int index) {
    if (index != 0) return;
    ++key;
    showKey();
}

void KCblueText::DestroyKimcuong(int index) {
    if (index == 0) {
        --key;
        showKey();
    }
    // Once raised, keyOK stays up until onStart; a later InitKc does not lower it.
    if (key == 0) keyOK = true;
}

void KCblueText::showKey() {
    if (UiText* t = textkey.get()) t->setText(" " + std::to_string(key));
}

}  // namespace ef::game
