#pragma once
// The key counter of a level: counts the diamonds left, shows the number and
// raises keyOK when the last one is collected.
#include "engine/core/component.h"

namespace ef {
class UiText;
}

namespace ef::game {

class KCblueText : public Component {
public:
    static constexpr const char* kClassName = "KCblueText";
    static void describe(ClassBuilder<KCblueText>& c);

    static inline Ref<KCblueText> Instance;  // the counter of the current scene

    bool keyOK = false;   // every counted diamond is collected: the door may open
    int key = 0;          // diamonds left; scenes start it at 0
    Ref<UiText> textkey;  // shows the number left

    // Only diamonds of type 0 are counted.
    void InitKc(int index);
    void DestroyKimcuong(int index);

    void onCreated() override { Instance = this; }
    void onStart() override { keyOK = false; }

private:
    void showKey();
};

}  // namespace ef::game
