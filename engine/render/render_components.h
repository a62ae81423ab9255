#pragma once
// Registers the drawing components (Camera, LookRenderer, LineRenderer) with the class registry.
namespace ef {

void registerRenderComponents();

}  // namespace ef
