/*
 * Enters the mechanism classes in the global class registry and adds checkMechanismScene to the
 * scene rules. The classes go through ensure on each call, while the rule is guarded by a static.
 * A new mechanism class that is to be registered here needs its header and its own ensure line.
 */
#include "game/mechanisms/mechanism_components.h"

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "game/mechanisms/around_me.h"
#include "game/mechanisms/bong_bong_no.h"
#include "game/mechanisms/box_bien_mat.h"
#include "game/mechanisms/controll_rope3.h"
#include "game/mechanisms/controller_rope.h"
#include "game/mechanisms/controller_rope2.h"
#include "game/mechanisms/destroy_lv.h"
#include "game/mechanisms/destroy_me.h"
#include "game/mechanisms/gat_can.h"
#include "game/mechanisms/init_bong_bong.h"
#include "game/mechanisms/mechanism_scene_rule.h"
#include "game/mechanisms/nem_tuyet.h"
#include "game/mechanisms/phan_luc.h"
#include "game/mechanisms/snow_ball.h"
#include "game/mechanisms/tia_laze.h"

namespace ef::game {

void registerMechanismComponents() {
    ClassRegistry& r = ClassRegistry::global();
    r.ensure<gatCan>();
    r.ensure<controllerRope>();
    r.ensure<controllerRope2>();
    r.ensure<ControllRope3>();
    r.ensure<tiaLaze>();
    r.ensure<aroundMe>();
    r.ensure<InitBongBong>();
    r.ensure<bongBongNo>();
    r.ensure<DestroyMe>();
    r.ensure<DestroyLv>();
    r.ensure<nemTuyet>();
    r.ensure<snowBall>();
    r.ensure<boxBienMat>();
    r.ensure<phanLuc>();
    // A local static is initialised once, so a second call does not add the rule again and faults
    // are not reported twice. The comma expression supplies the true that is stored.
    static const bool ruleAdded = (addSceneRule(checkMechanismScene), true);
    (void)ruleAdded;
}

}  // namespace ef::game
