#pragma once
// The optional argument of a call by name (scene bindings such as selectLV(int)).
#include <string>
#include <variant>

namespace ef {

enum class ArgKind { None, Bool, Int, Float, String };
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

const char* argKindName(ArgKind kind);

}  // namespace ef
