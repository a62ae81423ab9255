// Object first: the reference templates of field_type.h call into it.
#include "engine/core/object.h"
#include "engine/core/field_type.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/core/float_text.h"

namespace ef {
namespace {
using nlohmann::json;

// Only a primitive has its value put in the message: the text "abc" read as an int gives `expected
// an integer, got string "abc"`, while a wrong object or array shows just its type.
[[noreturn]] void mismatch(const char* expected, const json& v) {
    std::string got = v.type_name();
    if (v.is_primitive()) got += " " + v.dump();
    throw FieldError(std::string("expected ") + expected + ", got " + got);
}

void readBool(const json& j, bool& out) {
    if (!j.is_boolean()) mismatch("a bool", j);
    out = j.get<bool>();
}

void readInt(const json& j, int& out) {
    // A number written with a fraction is refused even when it is whole, since 1.0 is held as a
    // floating value.
    if (!j.is_number_integer()) mismatch("an integer", j);
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // An unsigned value is compared as unsigned, because 18446744073709551615 fetched as int64
    // would turn into -1 and pass the range test.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                               : (j.get<std::int64_t>() < lo || j.get<std::int64_t>() > hi))
        throw FieldError("integer " + j.dump() + " out of range");
    out = static_cast<int>(j.get<std::int64_t>());
}

void readFloat(const json& j, float& out) {
    if (!j.is_number()) mismatch("a number", j);
    const double d = j.get<double>();
    // The test is written as a negation so that NaN, which fails every comparison, is refused too.
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw FieldError("number " + j.dump() + " out of range");
    out = static_cast<float>(d);
}

void readString(const json& j, std::string& out) {
    if (!j.is_string()) mismatch("a string", j);
    out = j.get<std::string>();
}

// Classes of numbers (Vec2, Vec3): members left out keep their value.
template <std::size_t N>
void readNumberMembers(const json& j, const std::array<std::pair<const char*, float*>, N>& members) {
    // Members are stored as they are read, so an error in a later one leaves the earlier ones
    // changed. The member name is put before the message, as in "x: expected a number, got null".
    if (!j.is_object()) mismatch("an object", j);
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const auto& [name, dst] : members) {
            if (key != name) continue;
            known = true;
            try {
                readFloat(value, *dst);
            } catch (const FieldError& e) {
                throw FieldError(key + ": " + e.what());
            }
        }
        if (!known) throw FieldError("unknown member \"" + key + "\"");
    }
}

void readVec2(const json& j, Vec2& v) { readNumberMembers<2>(j, {{{"x", &v.x}, {"y", &v.y}}}); }
void readVec3(const json& j, Vec3& v) { readNumberMembers<3>(j, {{{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}}); }

void readColor(const json& j, Color& c) {
    if (!j.is_string()) mismatch("a colour string", j);
    const auto& text = j.get_ref<const std::string&>();
    if (text.empty()) return;  // an unset colour keeps the default
    if (!parseColor(text, c)) throw FieldError("bad colour \"" + text + "\" (expected #AARRGGBB)");
}

// Writes text that parseBindingArg can read back for the method's kind. No argument becomes empty
// text, and so does an empty string, so the two look alike once written.
std::string argText(const MethodArg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return floatText(f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, arg);
}

// The first component of `o` whose class has `method`.
Component* componentWithMethod(const Object& o, const std::string& method, const MethodInfo*& info) {
    // The order of the components decides: when two have a method of that name, the later one is
    // not reached. `info` and the returned component are both set or both null, and callers rely
    // on that.
    for (const auto& c : o.components())
        if (const MethodInfo* m = c->classInfo().findMethod(method)) {
            info = m;
            return c.get();
        }
    info = nullptr;
    return nullptr;
}

// A type whose C++ value is T: copying assigns, writing and defaults follow from `write`.
template <class T>
FieldType valueType(FieldKind kind, std::string name, void (*read)(const json&, T&), void (*write)(const T&, json&)) {
    // `dst` must point to a live T, since the closures assign to it and construct nothing there. A
    // type whose reader needs the context passes null for `read` and must replace `t.read` before
    // the description is used.
    FieldType t;
    t.kind = kind;
    t.name = std::move(name);
    t.read = [read](const json& j, void* dst, FieldReadContext&) { read(j, *static_cast<T*>(dst)); };
    t.copy = [](const void* src, void* dst, const CopyContext&) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    t.write = [write](const void* src, json& out) { write(*static_cast<const T*>(src), out); };
    t.writeDefault = [write](json& out) { write(T{}, out); };
    return t;
}

template <class T>
void writePlain(const T& v, json& out) {
    out = v;
}

// A float as the shortest decimal that reads back to it (0.1f writes 0.1).
double decimal(float f) {
    // Storing the float directly would widen it and write 0.1f as 0.10000000149011612. Going
    // through the short text gives the double nearest to 0.1, which prints as 0.1.
    double d = 0;
    parseFloatText(floatText(f), d);
    return d;
}

void writeFloat(const float& f, json& out) { out = decimal(f); }

// AssetRef<Tag> is one string for every Tag; fields are reached through that string.
static_assert(std::is_standard_layout_v<LookRef> && sizeof(LookRef) == sizeof(std::string));
// A standard-layout struct has the same address as its first member, so a pointer to the field is
// also a pointer to its `path`. Another data member in AssetRef would make the size differ and
// stop the build at the assertion above.
std::string& assetPath(void* field) { return *reinterpret_cast<std::string*>(field); }
const std::string& assetPath(const void* field) { return *reinterpret_cast<const std::string*>(field); }

// Works in two steps: the members are parsed now, and the target is looked up in a callback once
// the objects exist. Until then only `method` is filled in.
void readBinding(const json& j, Binding& b, FieldReadContext& ctx) {
    if (!j.is_object()) mismatch("an object", j);
    int target = 0;
    std::string method, arg;
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "target") readInt(value, target);
            else if (key == "method") readString(value, method);
            else if (key == "arg") readString(value, arg);
            else throw FieldError("unknown member \"" + key + "\"");
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
    // The old binding is replaced only after every member has parsed, so a malformed value leaves
    // it as it was.
    b = Binding{};
    b.method = method;
    // Without a target the argument text is dropped and the method name kept; invoke then returns
    // false.
    if (target == 0) return;
    Binding* dst = &b;
    // The callback keeps the raw address of the field, so the field must not move before the
    // context runs it. Lists meet this by being resized before their elements are read.
    ctx.deferObjectRef(target, [dst, target, arg](Object* o) {
        dst->target = o;
        // A null object or an empty method name is no error; the binding just stays without a
        // component.
        if (!o || dst->method.empty()) return;
        dst->component = componentWithMethod(*o, dst->method, dst->info);
        if (!dst->component)
            throw FieldError("object " + std::to_string(target) + " has no method \"" + dst->method + "\"");
        // The argument can be checked only here, because the kind it must have comes from the
        // method just found. "abc" for an Int method ends in the error below.
        if (!parseBindingArg(dst->info->arg, arg, dst->arg))
            throw FieldError("argument \"" + arg + "\" is not a " + argKindName(dst->info->arg) + " for \"" +
                             dst->method + "\"");
    });
}

// The plain assignment brings over the method and argument, but also pointers to the original's
// component. These are cleared first and looked up again on the remapped object, so a copy whose
// target can't be resolved calls nothing instead of calling into the original.
void copyBinding(const Binding& src, Binding& dst, const CopyContext& ctx) {
    dst = src;
    dst.component = nullptr;
    dst.info = nullptr;
    dst.target = nullptr;
    if (!src.target.id().valid()) return;
    Object* o = resolveObject(ctx.remap(src.target.id()));
    if (!o) return;
    dst.target = o;
    dst.component = componentWithMethod(*o, dst.method, dst.info);
}

// The JSON library turns a braced list of pairs that each start with a string into an object, not
// an array.
void writeBinding(const Binding& b, json& out) { out = {{"target", 0}, {"method", b.method}, {"arg", argText(b.arg)}}; }
}  // namespace

// Each index has a single spelling: "7" is accepted, "07" is not. "31" passes and "32" fails, but
// `index` may already have been written when the result is false.
bool parseListIndex(std::string_view key, std::size_t& index) {
    if (key.empty() || key.size() > 3 || (key.size() > 1 && key[0] == '0')) return false;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    return ec == std::errc() && end == key.data() + key.size() && index < kListCapacity;
}

bool parseColor(std::string_view text, Color& out) {
    if ((text.size() != 9 && text.size() != 7) || text[0] != '#') return false;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be checked as
    // well: "#12345g" stops at the g and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // Six digits leave the top byte zero, which would mean fully transparent. "#ff8000" becomes
    // 0xffff8000: red 1, green 128/255 or about 0.502, blue 0, alpha 1.
    if (text.size() == 7) value |= 0xff000000u;
    auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
    out = {channel(16), channel(8), channel(0), channel(24)};
    return true;
}

std::string formatColor(const Color& c) {
    // Channels are clamped before scaling, which keeps both digit lookups in range; fmax turns NaN
    // into 0. Rounding makes 0.5 into 127.5 and then 128, written "80", and returns a channel from
    // parseColor to its own byte.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    for (unsigned b : {byte(c.a), byte(c.r), byte(c.g), byte(c.b)}) {
        out += digits[b >> 4];
        out += digits[b & 0xfu];
    }
    return out;
}

bool parseBindingArg(ArgKind kind, std::string_view text, MethodArg& out) {
    // Empty text is handled before the kind is looked at, so it succeeds for every kind and yields
    // no argument, even for String.
    if (text.empty()) {
        out = std::monostate{};
        return true;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    switch (kind) {
        case ArgKind::None: return false;
        case ArgKind::Bool:
            if (text != "true" && text != "false") return false;
            out = text == "true";
            return true;
        case ArgKind::Int: {
            int v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            // The number must take up the whole text: "12px" is refused, and so is "+5", as
            // from_chars accepts no plus sign.
            if (ec != std::errc() || end != last) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0;
            // The parser accepts "inf" and "nan", so these are turned away here.
            if (!parseFloatText(text, v) || !std::isfinite(v)) return false;
            out = v;
            return true;
        }
        case ArgKind::String: out = std::string(text); return true;
    }
    return false;
}

bool Binding::invoke() const { return invokeWith(arg); }

bool Binding::invokeWith(const MethodArg& argument) const {
    // A binding that was never resolved, or whose target is gone, stops here before the raw
    // component pointer is used.
    if (!target || !component || !info) return false;
    // A sequence is started under the method's name and `argument` is not passed on; true means
    // that it was started, not that it has finished.
    if (info->isSequence()) {
        component->startSequence(info->sequence(*component), method);
        return true;
    }
    // A text from the caller (an input field) is read as the method's argument kind.
    const auto* text = std::get_if<std::string>(&argument);
    // "12" typed for an Int method arrives as the int 12, and text that doesn't parse returns
    // false without a call. String and None methods skip this and get the text unchanged.
    if (text && info->arg != ArgKind::String && info->arg != ArgKind::None) {
        MethodArg parsed;
        if (!parseBindingArg(info->arg, *text, parsed)) return false;
        info->call(*component, parsed);
        return true;
    }
    info->call(*component, argument);
    return true;
}

namespace detail {

// The description is built on first use and then keeps one address until the program ends. Array
// types store a pointer to their element's description, so these functions must go on returning a
// static.
const FieldType& boolType() {
    static const FieldType t = valueType<bool>(FieldKind::Bool, "bool", readBool, writePlain<bool>);
    return t;
}

const FieldType& intType() {
    static const FieldType t = valueType<int>(FieldKind::Int, "int", readInt, writePlain<int>);
    return t;
}

const FieldType& floatType() {
    static const FieldType t = valueType<float>(FieldKind::Float, "float", readFloat, writeFloat);
    return t;
}

const FieldType& stringType() {
    static const FieldType t = valueType<std::string>(FieldKind::String, "string", readString, writePlain<std::string>);
    return t;
}

const FieldType& vec2Type() {
    static const FieldType t = valueType<Vec2>(FieldKind::Vec2, "Vec2", readVec2,
                                               [](const Vec2& v, json& out) { out = {{"x", decimal(v.x)}, {"y", decimal(v.y)}}; });
    return t;
}

const FieldType& vec3Type() {
    static const FieldType t = valueType<Vec3>(
        FieldKind::Vec3, "Vec3", readVec3, [](const Vec3& v, json& out) { out = {{"x", decimal(v.x)}, {"y", decimal(v.y)}, {"z", decimal(v.z)}}; });
    return t;
}

const FieldType& colorType() {
    static const FieldType t =
        valueType<Color>(FieldKind::Color, "color", readColor, [](const Color& c, json& out) { out = formatColor(c); });
    return t;
}

const FieldType& templateType() {
    static const FieldType t = [] {
        // The null reader is replaced below, because loading a template needs the context. The
        // copy made by valueType shares the ObjectTree through its shared_ptr and doesn't clone
        // it.
        FieldType f = valueType<TemplateRef>(FieldKind::Template, "file", nullptr,
                                             [](const TemplateRef& r, json& out) { out = r.path; });
        f.detail = "template";
        f.read = [](const json& j, void* dst, FieldReadContext& ctx) {
            auto& ref = *static_cast<TemplateRef*>(dst);
            std::string path;
            readString(j, path);
            // Clearing first means that an empty path gives an empty reference and a failed load
            // leaves no old tree behind. `path` is stored only once the tree is there, so the two
            // are set together.
            ref = TemplateRef{};
            if (path.empty()) return;
            ref.tree = ctx.loadTemplate(path);
            if (!ref.tree) throw FieldError("template " + path + " not found");
            ref.path = std::move(path);
        };
        return f;
    }();
    return t;
}

const FieldType& bindingType() {
    static const FieldType t = [] {
        FieldType f = valueType<Binding>(FieldKind::Binding, "Binding", nullptr, writeBinding);
        f.read = [](const json& j, void* dst, FieldReadContext& ctx) { readBinding(j, *static_cast<Binding*>(dst), ctx); };
        // The plain assignment from valueType would leave the copy bound to the original's
        // component, so copying goes through copyBinding.
        f.copy = [](const void* src, void* dst, const CopyContext& ctx) {
            copyBinding(*static_cast<const Binding*>(src), *static_cast<Binding*>(dst), ctx);
        };
        return f;
    }();
    return t;
}

FieldType makeAssetType(const char* kind) {
    FieldType t;
    t.kind = FieldKind::Asset;
    t.name = "file";
    t.detail = kind;
    t.read = [](const json& j, void* dst, FieldReadContext& ctx) {
        std::string path;
        readString(j, path);
        // An empty path is kept empty and not resolved, so the reference still tests as unset.
        assetPath(dst) = path.empty() ? path : ctx.resolveAssetPath(path);
    };
    t.copy = [](const void* src, void* dst, const CopyContext&) { assetPath(dst) = assetPath(src); };
    t.write = [](const void* src, json& out) { out = assetPath(src); };
    t.writeDefault = [](json& out) { out = ""; };
    return t;
}

FieldType makeEnumType(const char* name, std::vector<std::string> values) {
    FieldType t;
    t.kind = FieldKind::Enum;
    t.name = name;
    t.detail = name;
    t.enumValues = std::move(values);
    // The closures hold their own copy of the names, since `t` is returned by value and can't be
    // pointed into. The field stores the index: with the names "Left" and "Right", "Right" reads
    // as 1.
    auto names = t.enumValues;
    t.read = [names](const json& j, void* dst, FieldReadContext&) {
        std::string value;
        readString(j, value);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == value) {
                *static_cast<int*>(dst) = static_cast<int>(i);
                return;
            }
        throw FieldError("\"" + value + "\" is not a value of the enumeration");
    };
    t.copy = [](const void* src, void* dst, const CopyContext&) { *static_cast<int*>(dst) = *static_cast<const int*>(src); };
    t.write = [names](const void* src, json& out) {
        const int i = *static_cast<const int*>(src);
        // A value outside the list writes an empty string instead of indexing past the names.
        out = i >= 0 && static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
    };
    t.writeDefault = [names](json& out) { out = names.empty() ? std::string() : names.front(); };
    return t;
}

FieldType makeRefType(const char* className, std::function<bool(void*, Object*)> assign,
                      std::function<ObjectId(const void*)> idOf) {
    FieldType t;
    const std::string cls = className;
    // An empty class name stands for a reference to the object itself; any other name makes it a
    // component reference.
    t.kind = cls.empty() ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    t.name = "object";
    t.detail = cls;
    t.read = [assign, cls](const json& j, void* dst, FieldReadContext& ctx) {
        int id = 0;
        readInt(j, id);
        if (id < 0) throw FieldError("object id " + std::to_string(id) + " is negative");
        // Id 0 clears the field at once. Any other id waits for the objects to exist, and `dst`
        // must stay in place until then, as in readBinding.
        if (id == 0) {
            assign(dst, nullptr);
            return;
        }
        ctx.deferObjectRef(id, [assign, cls, dst, id](Object* o) {
            if (!assign(dst, o)) throw FieldError("object " + std::to_string(id) + " has no component " + cls);
        });
    };
    // A reference is copied by way of its object id: the id is remapped, the object resolved, and
    // `assign` then finds the component on that object. An id that is invalid or no longer
    // resolves gives a null reference.
    t.copy = [assign, idOf](const void* src, void* dst, const CopyContext& ctx) {
        const ObjectId id = idOf(src);
        assign(dst, id.valid() ? resolveObject(ctx.remap(id)) : nullptr);
    };
    t.write = [](const void*, json& out) { out = 0; };
    t.writeDefault = [](json& out) { out = 0; };
    return t;
}

FieldType makeArrayType(const FieldType& element, std::function<std::size_t(const void*)> size,
                        std::function<void(void*, std::size_t)> resize, std::function<void*(void*, std::size_t)> at,
                        std::function<const void*(const void*, std::size_t)> atConst) {
    FieldType t;
    t.kind = FieldKind::Array;
    t.name = "List." + element.name;
    // Only the address is kept, so `element` must outlive this description; fieldTypeOf passes its
    // statics.
    t.element = &element;
    const FieldType* e = &element;
    t.read = [e, size, resize, at](const json& j, void* dst, FieldReadContext& ctx) {
        if (!j.is_object()) mismatch("an object", j);
        // "count" is looked up ahead of the loop because the library's objects iterate in key
        // order, where "0" comes before "count". Without it the list keeps its present size, and
        // elements not named keep their values.
        if (auto count = j.find("count"); count != j.end()) {
            int n = 0;
            readInt(*count, n);
            if (n < 0 || static_cast<std::size_t>(n) > kListCapacity)
                throw FieldError("count " + std::to_string(n) + " outside 0.." + std::to_string(kListCapacity));
            resize(dst, static_cast<std::size_t>(n));
        }
        // Elements past the count are left-overs of a shorter list: not read.
        for (const auto& [key, value] : j.items()) {
            std::size_t i = 0;
            if (key == "count") continue;
            if (!parseListIndex(key, i)) throw FieldError("unknown member \"" + key + "\"");
            if (i >= size(dst)) continue;
            try {
                e->read(value, at(dst, i), ctx);
            } catch (const FieldError& err) {
                // Nested errors gather their path on the way out: a bad x in element 3 of a Vec2
                // list reads "3: x: expected a number, ...".
                throw FieldError(key + ": " + err.what());
            }
        }
    };
    t.copy = [e, size, resize, at, atConst](const void* src, void* dst, const CopyContext& ctx) {
        const std::size_t n = size(src);
        // The resize comes before any element address is taken, as growing a vector may move its
        // elements.
        resize(dst, n);
        for (std::size_t i = 0; i < n; ++i) e->copy(atConst(src, i), at(dst, i), ctx);
    };
    t.write = [e, size, atConst](const void* src, json& out) {
        const std::size_t n = size(src);
        // This replaces whatever `out` held; the loop then adds one member per element, so two
        // elements give "count", "0" and "1".
        out = {{"count", n}};
        for (std::size_t i = 0; i < n; ++i) e->write(atConst(src, i), out[std::to_string(i)]);
    };
    t.writeDefault = [](json& out) { out = {{"count", 0}}; };
    return t;
}

}  // namespace detail
}  // namespace ef
