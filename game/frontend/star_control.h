#pragma once
// The star-rating popup. Four or five stars lift the rating gate for good.
#include <vector>

#include "engine/core/component.h"

namespace ef::game {

class starControl : public Component {
public:
    static constexpr const char* kClassName = "starControl";
    static constexpr int kLiftingStar = 3;  // index of the fourth star
    static void describe(ClassBuilder<starControl>& c);

    std::vector<ObjectRef> starObj;  // first star first
    ObjectRef khung;                 // the popup's frame
    ObjectRef popSL;                 // optional popup closed with it
    ObjectRef Par;                   // the rating popup's root

    // Shows stars 0 to `index` and closes the popup.
    void clickStar(int index);
    void ClosePopUp();

    void onStart() override;
};

}  // namespace ef::game
