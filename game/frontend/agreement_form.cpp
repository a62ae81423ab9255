/*
 * Runs the privacy agreement form, which has two layouts picked by one flag: an ok button alone,
 * or an agree and disagree pair. Starting fills in the texts and picks the layout, while enabling
 * and disabling connect and disconnect the click handlers. Agreeing records the consent and moves
 * on to the splash scene, disagreeing ends the application, and each of the three handlers
 * finishes by hiding the form.
 */
#include "game/frontend/agreement_form.h"

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/publisher/ad_component.h"
#include "game/publisher/game_entry.h"

namespace ef::game {
namespace {

void show(const Ref<UiButton>& button, bool visible) {
    if (UiButton* b = button.get()) b->object().setActive(visible);
}

}  // namespace

void AgreementForm::describe(ClassBuilder<AgreementForm>& c) {
    c.field("agreeBtn", &AgreementForm::agreeBtn)
        .field("disagreeBtn", &AgreementForm::disagreeBtn)
        .field("okBtn", &AgreementForm::okBtn)
        .field("title", &AgreementForm::title)
        .field("content", &AgreementForm::content)
        .field("isOut", &AgreementForm::isOut)
        .field("splashName", &AgreementForm::splashName)
        .method("OnClickOk", &AgreementForm::OnClickOk)
        .method("OnClickAgree", &AgreementForm::OnClickAgree)
        .method("OnClickDisagree", &AgreementForm::OnClickDisagree);
}

// The layout is chosen once, here, so isOut has to be set before the form starts; a later change
// does not swap the buttons.
void AgreementForm::onStart() {
    if (UiText* t = title.get()) t->setTextKey(kTitleKey);
    if (UiText* t = content.get()) t->setTextKey(kTextKey);
    show(okBtn, !isOut);
    show(agreeBtn, isOut);
    show(disagreeBtn, isOut);
}

// Paired with onDisabled: each handler added here is removed there, so showing the form again does
// not make one click run a handler twice.
void AgreementForm::onEnabled() {
    if (UiButton* b = okBtn.get()) b->onClick().add(*this, &AgreementForm::OnClickOk);
    if (UiButton* b = agreeBtn.get()) b->onClick().add(*this, &AgreementForm::OnClickAgree);
    if (UiButton* b = disagreeBtn.get()) b->onClick().add(*this, &AgreementForm::OnClickDisagree);
}

void AgreementForm::onDisabled() {
    if (UiButton* b = okBtn.get()) b->onClick().remove(*this, &AgreementForm::OnClickOk);
    if (UiButton* b = agreeBtn.get()) b->onClick().remove(*this, &AgreementForm::OnClickAgree);
    if (UiButton* b = disagreeBtn.get()) b->onClick().remove(*this, &AgreementForm::OnClickDisagree);
}

void AgreementForm::OnClickOk() { object().setActive(false); }

void AgreementForm::OnClickAgree() {
    // The agreement is recorded before the scene change is requested, so the splash scene starts
    // with it already stored.
    GameEntry::RecordPrivacyAgreement();
    runtime().scenes().loadScene(splashName);
    object().setActive(false);
}

void AgreementForm::OnClickDisagree() {
    // Without the framework (a scene started on its own) the application ends by itself.
    if (AdComponent* ad = GameEntry::Ad()) ad->Quit();
    else runtime().requestQuit();
    object().setActive(false);
}

}  // namespace ef::game
