/*
 * Enters the front end's component classes in the global class registry, through which scene files
 * can name them. The call has to come before the loading of a scene that uses one of these
 * classes. A new front end component needs its header included above and a line of its own in the
 * function.
 */
#include "game/frontend/register.h"

#include "engine/core/class_registry.h"
#include "game/frontend/agreement_form.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/button_start_game.h"
#include "game/frontend/buttong_sound_control.h"
#include "game/frontend/change_image.h"
#include "game/frontend/ddol.h"
#include "game/frontend/item_more_game.h"
#include "game/frontend/keep_across_loads.h"
#include "game/frontend/level_tile.h"
#include "game/frontend/loading_form.h"
#include "game/frontend/locked_tile.h"
#include "game/frontend/promoted_app.h"
#include "game/frontend/quit_on_escape_or_back.h"
#include "game/frontend/rate_game_call_coltrol.h"
#include "game/frontend/select_level.h"
#include "game/frontend/sound_cue.h"
#include "game/frontend/spl_page_control.h"
#include "game/frontend/splash_form.h"
#include "game/frontend/star_control.h"
#include "game/frontend/type1_control.h"
#include "game/frontend/type2_control.h"
#include "game/frontend/type3_control.h"

namespace ef::game {

void registerFrontendComponents() {
    auto& registry = ClassRegistry::global();
    registry.ensure<AgreementForm>();
    registry.ensure<LevelTile>();
    registry.ensure<LockedTile>();
    registry.ensure<SplashForm>();
    registry.ensure<splPageControl>();
    registry.ensure<LoadingForm>();
    registry.ensure<DDOL>();
    registry.ensure<KeepAcrossLoads>();
    registry.ensure<QuitOnEscapeOrBack>();
    registry.ensure<AudioControl>();
    registry.ensure<SoundCue>();
    registry.ensure<buttonStartGame>();
    registry.ensure<selectLevel>();
    registry.ensure<starControl>();
    registry.ensure<RateGameCallColtrol>();
    registry.ensure<buttongSoundControl>();
    registry.ensure<changeImage>();
    // The three entry kinds share the fields of PromotedApp but are entered one by one, since each
    // has its own kClassName; the base has none and is not entered.
    registry.ensure<Obj>();
    registry.ensure<Obj1>();
    registry.ensure<Obj2>();
    registry.ensure<itemMoreGame>();
    // Only the concrete lists are entered; the PromoList template behind these two has no class
    // name.
    registry.ensure<Type1Control>();
    registry.ensure<Type2Control>();
    registry.ensure<Type3Control>();
}

}  // namespace ef::game
