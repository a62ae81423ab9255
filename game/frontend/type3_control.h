#pragma once
// The single cross-promotion panel: one promoted app, chosen at random when
// the panel starts. Its close button ends the application.
#include <vector>

#include "engine/core/component.h"
#include "game/frontend/promoted_app.h"

namespace ef::game {

class Type3Control : public Component {
public:
    static constexpr const char* kClassName = "Type3Control";
    static void describe(ClassBuilder<Type3Control>& c);

    std::vector<Ref<Obj2>> ObjProfile;
    TemplateRef ObjMore;
    int a = 0;  // the chosen entry

    void ClickMe();
    void Close();

    void onStart() override;
};

}  // namespace ef::game
