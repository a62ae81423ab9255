/*
 * Calls a registered method by name on the matching components of one object; a single call is
 * enough for the message to count as delivered.
 */
#include "game/publisher/host_message.h"

#include "engine/core/log.h"

namespace ef::game {

bool SendHostMessage(Runtime& runtime, const host::HostMessage& message) {
    Object* target = runtime.find(message.object);
    bool delivered = false;
    if (target) {
        const auto& components = target->components();
        const std::size_t count = components.size();  // methods may add components
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            const MethodInfo* method = c.classInfo().findMethod(message.method);
            // A sequence, or a method whose argument is not a string, is passed over, and the
            // search goes on with the next component.
            if (!method || method->isSequence() || method->arg != ArgKind::String) continue;
            method->call(c, MethodArg{message.argument});
            delivered = true;
        }
    }
    if (!delivered)
        log::warning("host message " + message.method + " for \"" + message.object + "\" has no receiver", "publisher");
    return delivered;
}

}  // namespace ef::game
