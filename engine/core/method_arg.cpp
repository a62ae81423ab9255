/*
 * Turns an argument kind into its lower-case word, with a value outside the enum falling back to
 * "none".
 */
#include "engine/core/method_arg.h"

namespace ef {

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "none";
}

}  // namespace ef
