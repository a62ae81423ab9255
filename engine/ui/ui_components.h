#pragma once
// Registers every user-interface component class (scene loading, editor types).
namespace ef {

void registerUiComponents();

}  // namespace ef
