/*
 * Merges property updates into a stored map and turns a value into readable text by visiting
 * whichever type it holds.
 */
#include "net/protocol/value.h"

#include <sstream>

namespace ef::net {

void mergeProperties(Properties& target, const Properties& update) {
    for (const auto& [key, value] : update) {
        // Nil is never stored by a merge, and removing a key that is absent does nothing.
        if (std::holds_alternative<std::monostate>(value))
            target.erase(key);
        else
            target.insert_or_assign(key, value);
    }
}

namespace {

// std::visit needs a call that fits each type in Value, so a type added there needs an overload
// here.
struct Describer {
    std::ostringstream& out;
    void operator()(std::monostate) const { out << "nil"; }
    void operator()(bool v) const { out << (v ? "true" : "false"); }
    void operator()(std::int32_t v) const { out << v; }
    // The stream's default of six significant digits applies: 1234567 as a float prints as
    // 1.23457e+06.
    void operator()(float v) const { out << v; }
    void operator()(const std::string& v) const { out << '"' << v << '"'; }
    void operator()(Vec2 v) const { out << '(' << v.x << ", " << v.y << ')'; }
    void operator()(Vec3 v) const { out << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
    void operator()(Quat v) const { out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')'; }
    void operator()(ParticipantRef v) const { out << '#' << v.number; }
};

}  // namespace

std::string describe(const Value& value) {
    std::ostringstream out;
    std::visit(Describer{out}, value);
    return out.str();
}

}  // namespace ef::net
