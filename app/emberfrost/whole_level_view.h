#pragma once
// Frames the whole scene for a review picture: the main camera moves to show
// every drawn world object, and the on-screen canvases are hidden.
namespace ef {
class Runtime;
}

namespace ef::app {

// False when the scene has no camera or nothing drawn in the world.
bool frameWholeLevel(Runtime& runtime);

}  // namespace ef::app
