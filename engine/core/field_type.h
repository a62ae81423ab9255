#pragma once
// Type-erased descriptions of the value types a component field may have in a
// scene file. fieldTypeOf<F>() gives the description of C++ type F; the scene
// loader reads values through it, clones copy through it, and the editor project
// file is generated from it.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/method_arg.h"

namespace ef {

struct ObjectTree;
struct MethodInfo;

// Arrays are written as a class with "count" and members "0".."kListCapacity-1".
constexpr std::size_t kListCapacity = 32;
// An element member name ("0".."31", no leading zeros).
bool parseListIndex(std::string_view key, std::size_t& index);

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, Template, Asset, Binding, Array };

// Thrown while reading a field value; the loader adds file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What reading a value needs from the loader.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Resolves a scene object id (0 = none) once every object of the scene or
    // template exists; `assign` may throw FieldError.
    virtual void deferObjectRef(int sceneId, std::function<void(Object*)> assign) = 0;
    virtual std::shared_ptr<const ObjectTree> loadTemplate(std::string_view path) = 0;
    // A path as written in the file, made relative to the content folder.
    virtual std::string resolveAssetPath(std::string_view path) = 0;
};

// Maps references inside a copied subtree onto the copy.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual ObjectId remap(ObjectId original) const = 0;
};

struct FieldType {
    FieldKind kind;
    std::string name;            // editor type name: "int", "color", "object", "file", or a class/enum name
    std::string detail;          // component class of a ComponentRef, asset kind, enum name
    std::vector<std::string> enumValues;
    const FieldType* element = nullptr;  // arrays
    std::function<void(const nlohmann::json&, void*, FieldReadContext&)> read;
    std::function<void(const void*, void*, const CopyContext&)> copy;
    // The value as a scene file holds it; references, which have no file form
    // outside a scene, write 0. writeDefault writes a default-constructed value.
    std::function<void(const void*, nlohmann::json&)> write;
    std::function<void(nlohmann::json&)> writeDefault;
    std::function<bool(const Component&)> accepts;  // component references: whether `c` fits
};

// Colours as scene files write them: "#AARRGGBB" (or "#RRGGBB", opaque).
bool parseColor(std::string_view text, Color& out);
std::string formatColor(const Color& c);

Object* resolveObject(ObjectId id);

// A template (an object tree in a Tiled template file) that code copies.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const ObjectTree> tree;
    explicit operator bool() const { return static_cast<bool>(tree); }
};

// A content file of one kind (sprite look, sound, animation machine, font).
template <class Tag>
struct AssetRef {
    std::string path;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const AssetRef&) const = default;
};
struct LookAsset { static constexpr const char* kKind = "look"; };
struct SoundAsset { static constexpr const char* kKind = "sound"; };
struct AnimationAsset { static constexpr const char* kKind = "animation"; };
struct FontAsset { static constexpr const char* kKind = "font"; };
using LookRef = AssetRef<LookAsset>;
using SoundRef = AssetRef<SoundAsset>;
using AnimationRef = AssetRef<AnimationAsset>;
using FontRef = AssetRef<FontAsset>;

// A scene binding: a method called by name on a component of `target`, with an
// optional argument (button clicks, end-of-edit handlers).
struct Binding {
    ObjectRef target;
    std::string method;
    MethodArg arg;
    Component* component = nullptr;  // resolved at load
    const MethodInfo* info = nullptr;
    // Calls the method if the target still lives; false otherwise.
    bool invoke() const;
    // Like invoke, with a string argument supplied by the caller (input fields).
    bool invokeWith(const MethodArg& argument) const;
};

// Parses a binding's argument text for a method taking `kind` (empty text: no
// argument, only for methods without one); false when it does not parse.
bool parseBindingArg(ArgKind kind, std::string_view text, MethodArg& out);

// Enumerations are named in scene files: specialise EnumNames<E>.
template <class E>
struct EnumNames;  // { static constexpr const char* kName; static constexpr std::array kValues{...}; }

template <class F>
const FieldType& fieldTypeOf();

namespace detail {
const FieldType& boolType();
const FieldType& intType();
const FieldType& floatType();
const FieldType& stringType();
const FieldType& vec2Type();
const FieldType& vec3Type();
const FieldType& colorType();
const FieldType& templateType();
const FieldType& bindingType();
FieldType makeAssetType(const char* kind);
FieldType makeEnumType(const char* name, std::vector<std::string> values);
// References: `assign` stores the object (or its component) into the field and
// returns false when the object lacks the component; `idOf` reads the field.
FieldType makeRefType(const char* className, std::function<bool(void*, Object*)> assign,
                      std::function<ObjectId(const void*)> idOf);
FieldType makeArrayType(const FieldType& element, std::function<std::size_t(const void*)> size,
                        std::function<void(void*, std::size_t)> resize,
                        std::function<void*(void*, std::size_t)> at,
                        std::function<const void*(const void*, std::size_t)> atConst);

template <class T>
constexpr const char* classNameOf() {
    if constexpr (std::is_same_v<T, Object>) return "";
    else return T::kClassName;
}
// Component references also tell which components they can hold (subclasses too).
template <class T>
FieldType withAccepts(FieldType t) {
    if constexpr (!std::is_same_v<T, Object>)
        t.accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    return t;
}
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T>
struct IsAsset : std::false_type {};
template <class Tag>
struct IsAsset<AssetRef<Tag>> : std::true_type { using Kind = Tag; };
}  // namespace detail

template <class F>
const FieldType& fieldTypeOf() {
    if constexpr (std::is_same_v<F, bool>) return detail::boolType();
    else if constexpr (std::is_same_v<F, int>) return detail::intType();
    else if constexpr (std::is_same_v<F, float>) return detail::floatType();
    else if constexpr (std::is_same_v<F, std::string>) return detail::stringType();
    else if constexpr (std::is_same_v<F, Vec2>) return detail::vec2Type();
    else if constexpr (std::is_same_v<F, Vec3>) return detail::vec3Type();
    else if constexpr (std::is_same_v<F, Color>) return detail::colorType();
    else if constexpr (std::is_same_v<F, TemplateRef>) return detail::templateType();
    else if constexpr (std::is_same_v<F, Binding>) return detail::bindingType();
    else if constexpr (std::is_enum_v<F>) {
        static_assert(sizeof(F) == sizeof(int), "scene enums are stored as int: value i is EnumNames<F>::kValues[i]");
        static const FieldType t = [] {
            std::vector<std::string> values;
            for (const char* v : EnumNames<F>::kValues) values.emplace_back(v);
            return detail::makeEnumType(EnumNames<F>::kName, std::move(values));
        }();
        return t;
    } else if constexpr (detail::IsAsset<F>::value) {
        static const FieldType t = detail::makeAssetType(detail::IsAsset<F>::Kind::kKind);
        return t;
    } else if constexpr (detail::IsRef<F>::value) {
        using T = typename detail::IsRef<F>::Target;
        static const FieldType t = detail::withAccepts<T>(detail::makeRefType(
            detail::classNameOf<T>(),
            [](void* dst, auto* o) -> bool {  // auto: Object is incomplete here
                auto& ref = *static_cast<F*>(dst);
                if constexpr (std::is_same_v<T, Object>) {
                    ref = o;
                    return true;
                } else {
                    T* c = o ? o->template getComponent<T>() : nullptr;
                    ref = c;
                    return !o || c;
                }
            },
            [](const void* src) { return static_cast<const F*>(src)->id(); }));
        return t;
    } else if constexpr (detail::IsVector<F>::value) {
        using E = typename detail::IsVector<F>::Element;
        static const FieldType t = detail::makeArrayType(
            fieldTypeOf<E>(), [](const void* v) { return static_cast<const F*>(v)->size(); },
            [](void* v, std::size_t n) { static_cast<F*>(v)->resize(n); },
            [](void* v, std::size_t i) -> void* { return &(*static_cast<F*>(v))[i]; },
            [](const void* v, std::size_t i) -> const void* { return &(*static_cast<const F*>(v))[i]; });
        return t;
    } else {
        static_assert(sizeof(F) == 0, "unsupported field type");
    }
}

}  // namespace ef
