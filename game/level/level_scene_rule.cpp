/*
 * Checks a scene's object tree, without running it, for what a playable level needs, and appends
 * one message per fault to the caller's list. checkLevelScene first decides whether the scene is a
 * level at all, then runs the count checks, the diamond check and the camera check. None of them
 * stops at the first fault, so one pass reports them all.
 */
#include "game/level/level_scene_rule.h"

#include <string_view>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene_fields.h"
#include "game/characters/fire_controller.h"
#include "game/characters/ice_controller.h"
#include "game/level/camera_follow_player.h"
#include "game/level/input_manager.h"
#include "game/mechanisms/kc_blue_text.h"
#include "game/mechanisms/kim_cuong.h"
#include "game/mechanisms/open_door.h"

namespace ef::game {
namespace {

// The pointers lead into tree.objects and keep its order; they hold only while the tree lives and
// its object list is not changed.
std::vector<const ObjectDesc*> holders(const ObjectTree& tree, std::string_view className) {
    std::vector<const ObjectDesc*> out;
    for (const ObjectDesc& o : tree.objects)
        if (findComponent(o, className)) out.push_back(&o);
    return out;
}

std::string named(const ObjectTree& tree, const ObjectDesc& o) {
    return tree.source + ": object " + std::to_string(o.sceneId) + " \"" + o.name + "\"";
}

// The first holder in tree order is taken as the rightful one and each later one gets its own
// message: three holders give two lines.
void exactlyOne(const ObjectTree& tree, std::string_view className, const std::string& where,
                std::vector<std::string>& errors) {
    const std::vector<const ObjectDesc*> found = holders(tree, className);
    if (found.empty())
        errors.push_back(where + "a level needs one " + std::string(className) + ", and has none");
    for (std::size_t i = 1; i < found.size(); ++i)
        errors.push_back(where + named(tree, *found[i]) + ": a level holds one " + std::string(className) +
                         ", this is another (the first is object " + std::to_string(found[0]->sceneId) + ")");
}

// What the camera can show: its centre's bounds widened by half the view.
struct Reach {
    float left, right, bottom, top;
    bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// The view is centred on the camera, so half its size is added beyond each bound. With an
// orthographicSize of 5, lowY -2 and highY 10, the reach runs from y -7 to 15. The half width
// follows from the design aspect ratio, not from the actual screen.
Reach cameraReach(const ObjectDesc& camera, const ComponentDesc& follow) {
    const SceneFields bounds(follow);
    float halfHeight = Camera{}.orthographicSize;
    if (const ComponentDesc* c = findComponent(camera, Camera::kClassName))
        halfHeight = SceneFields(*c).value<float>("orthographicSize");
    const float halfWidth = halfHeight * kDesignWidth / kDesignHeight;
    return {bounds.value<float>("lowX") - halfWidth, bounds.value<float>("highX") + halfWidth,
            bounds.value<float>("lowY") - halfHeight, bounds.value<float>("highY") + halfHeight};
}

// Tests the position of each object, not its extent, and the edges count as inside. Each following
// camera is judged by itself, so an object that two cameras miss is reported twice. Inactive
// diamonds are tested too.
void checkCameraReach(const ObjectTree& tree, const std::string& where, std::vector<std::string>& errors) {
    for (const ObjectDesc* camera : holders(tree, cameraFollowPlayer::kClassName)) {
        const Reach reach = cameraReach(*camera, *findComponent(*camera, cameraFollowPlayer::kClassName));
        for (const char* shown : {KimCuong::kClassName, OpenDoor::kClassName})
            for (const ObjectDesc* o : holders(tree, shown)) {
                const Vec2 p = worldPosition(tree, *o);
                if (reach.contains(p)) continue;
                errors.push_back(where + named(tree, *o) + ": at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                 ") it lies outside what the camera " + named(tree, *camera) + " can show (x " +
                                 std::to_string(reach.left) + " to " + std::to_string(reach.right) + ", y " +
                                 std::to_string(reach.bottom) + " to " + std::to_string(reach.top) + ")");
            }
    }
}

}  // namespace

void checkLevelScene(const SceneEntry& scene, const ObjectTree& tree, std::vector<std::string>& errors) {
    // A scene without a level controller, such as a menu, is no level and passes unchecked.
    if (holders(tree, InputManager::kClassName).empty()) return;
    const std::string where = "scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): ";
    for (const char* one : {KCblueText::kClassName, OpenDoor::kClassName, FireController::kClassName,
                            IceController::kClassName})
        exactlyOne(tree, one, where, errors);
    bool counted = false;
    // Only diamonds active in the tree count, so a scene whose diamonds all start hidden is
    // reported as having none.
    for (const ObjectDesc* d : holders(tree, KimCuong::kClassName)) counted = counted || activeInTree(tree, *d);
    if (!counted) errors.push_back(where + "a level needs at least one active KimCuong (a diamond), or its door never opens");
    checkCameraReach(tree, where, errors);
}

}  // namespace ef::game
