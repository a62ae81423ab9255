/*
 * Turns parsed maps and templates into one flat ObjectTree in which parents stand before their
 * children. Builder places a file's objects as nodes, and a template may bring in a children map
 * that is placed in the same way under fresh tree ids. Properties are first read with the ids of
 * their own file and mapped to tree ids afterwards, so one reading can serve many placements.
 * Checks on referenced objects are collected on the way and run in finish, which comes last
 * because it needs all nodes and moves data out of them.
 */
#include "engine/scene/tree_builder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/class_registry.h"
#include "engine/scene/object_class.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/tiled_geometry.h"
#include "engine/scene/value_normalizer.h"

namespace ef {
namespace {
using nlohmann::json;
using IdMap = std::unordered_map<int, int>;  // file id -> tree id

constexpr const char* kParent = "parent";
constexpr const char* kChildren = "children";

[[noreturn]] void failLocated(const std::string& where, const FieldError& e) {
    throw SceneError(where + ", field " + e.what());
}

// The normalized properties of one object: "parent", "Object" and components.
struct Props {
    json values = json::object();
    std::vector<std::string> components;  // in order of appearance

    // `over` wins per property; class values merge member by member.
    void mergeFrom(Props over) {
        // {"hp": 5, "speed": 2} overlaid with {"hp": 9} gives {"hp": 9, "speed": 2}, while a plain
        // value such as the parent's id is replaced. Arrays inside a class are replaced whole, and
        // merge_patch takes a null member as a removal.
        for (auto& [key, value] : over.values.items()) {
            auto it = values.find(key);
            if (it != values.end() && value.is_object()) it->merge_patch(value);
            else values[key] = std::move(value);
        }
        // Components already present keep their place and new ones go to the end; finish lists
        // them in this order.
        for (auto& c : over.components)
            if (std::find(components.begin(), components.end(), c) == components.end()) components.push_back(std::move(c));
    }
};
}  // namespace

// Object references hold the file's ids; placing an instance maps them to its tree ids.
struct ReadProperties {
    struct Ref {
        // Points to where the id stands, so that Builder::place can overwrite it without searching
        // the values.
        json::json_pointer at;  // in Props::values
        int fileId;
    };
    // A check run once the tree is known, on the object the file calls `fileId`.
    struct Need {
        int fileId;
        const FieldType* ref;  // a component reference, or null for a binding
        std::string method, arg, field;
    };
    // Still holds file ids at the places listed in refs, so it is not fit for a node until
    // Builder::place has mapped them.
    Props props;
    std::vector<Ref> refs;
    std::vector<Need> needs;
    std::vector<std::string> templates;  // named by template fields
};

namespace {

struct Node {
    int id = 0;
    std::string name;
    std::string where;
    Props props;
    ObjectSettings settings;
    Pose pose;   // in the frame of the file that placed it; made local to the parent at the end of that file
    DesignShape shape;
    // 0 means a root; tree ids start at 1.
    int parent = 0;  // tree id
};

// The template object a children map was made for, standing in its map.
struct StandIn {
    // Compared by address with the entries of the children map, so it must point into that file's
    // own list.
    const TiledObject* object;
    int rootId;
    // In the frame of the children map, where the direct children are measured from it.
    Pose pose;
};

// Made by Builder::place with the target already mapped to a tree id, and run by
// Builder::runChecks.
struct Check {
    int target;
    const FieldType* ref;  // a component reference, or null for a binding
    std::string method, arg;
    std::string where;     // "<file>: object ..., field ..."
};

// Decides which special properties an object may carry: "parent" only as Plain, "children" only as
// TemplateObject.
enum class Role { Plain, TemplateObject, StandIn };

// Attributes of the instance win over those of the template. The shape keys exclude each other, so
// an instance that has one of them drops all of the template's: an ellipse placed over a polygon
// template leaves just the ellipse. Properties are left out because Props merges them by its own
// rules.
json mergeAttributes(const json& templateObject, const json& instance) {
    static const char* const kShapeKeys[] = {"ellipse", "point", "polygon", "polyline", "text", "gid"};
    json out = json::object();
    for (const auto& [key, value] : templateObject.items())
        if (key != "properties") out[key] = value;
    if (std::any_of(std::begin(kShapeKeys), std::end(kShapeKeys), [&](const char* k) { return instance.contains(k); }))
        for (const char* k : kShapeKeys) out.erase(k);
    for (const auto& [key, value] : instance.items())
        if (key != "id" && key != "template" && key != "properties") out[key] = value;
    return out;
}

class Builder;

// Answers the questions that arise while the values of one file are normalized. References are
// written down in read_ instead of being resolved, because the reading may be kept and placed
// again under other tree ids.
class FileScope final : public ValueScope {
public:
    FileScope(Builder& builder, const TiledFile& file, const IdMap& ids, ReadProperties& read)
        : builder_(builder), file_(file), ids_(ids), read_(read) {}
    // Makes sure the id exists, records where it stands and returns it unchanged, still as a file
    // id. The field path becomes a JSON pointer by turning dots into slashes, "a.b" into "/a/b",
    // so the path has to follow the nesting of the normalized values.
    int objectId(int fileId, const std::string& field) override {
        if (!ids_.count(fileId))
            throw FieldError("refers to object " + std::to_string(fileId) + ", which " + file_.path + " does not have");
        std::string pointer = "/" + field;
        std::replace(pointer.begin(), pointer.end(), '.', '/');
        read_.refs.push_back({json::json_pointer(pointer), fileId});
        return fileId;
    }
    void requireComponent(int treeId, const FieldType& ref, const std::string& field) override;
    void requireMethod(int treeId, const std::string& method, const std::string& arg, const std::string& field) override;
    std::string templatePath(const std::string& written) override;
    std::string assetPath(const std::string& written, const std::string& kind) override;

private:
    Builder& builder_;
    const TiledFile& file_;
    const IdMap& ids_;
    ReadProperties& read_;
};

class Builder {
public:
    // firstFreeId must lie above the tree ids the caller assigns itself: a scene passes the map's
    // nextId, and a single template passes 2 because its root is 1.
    Builder(ContentFiles& files, const ClassRegistry& registry, int firstFreeId)
        : files_(files), registry_(registry), nextId_(firstFreeId) {}

    void placeFile(const TiledFile& file, const IdMap& ids, float ppu, const StandIn* standIn);
    std::size_t placeTemplate(const std::string& path, const json& instance, Vec2 offset, int id, Props instanceProps,
                              float ppu, const std::string& placedAs);
    ObjectTree finish(const std::string& source, const json& settings);

    ContentFiles& files() { return files_; }
    void addCheck(Check c) { checks_.push_back(std::move(c)); }

private:
    // The placing methods return an index into nodes_, not an id or a reference, since nodes_ may
    // move its elements as it grows.
    std::size_t placeObject(const TiledFile& file, const TiledObject& object, const IdMap& ids, float ppu, bool kept);
    std::size_t addNode(int id, const json& attributes, Vec2 offset, float ppu, Props props, const std::string& where);
    // `kept`: the file is the loader's, so what is read from it is kept.
    Props readProps(const TiledFile& file, const TiledObject& object, const IdMap& ids, const std::string& where,
                    Role role, bool kept);
    void readInto(ReadProperties& out, const TiledFile& file, const TiledObject& object, const IdMap& ids,
                  const std::string& where, Role role);
    bool templatesLoad(const ReadProperties& read);
    Props place(const ReadProperties& read, Props props, const IdMap& ids, const std::string& where);
    json readClass(const std::string& name, const json& value, FileScope& scope, const std::string& where);
    std::string childrenMapOf(const TiledFile& tmpl, const std::string& where);
    const TiledObject* findStandIn(const TiledFile& children, const std::string& templatePath);
    void runChecks();
    bool fits(const ClassInfo& cls, const FieldType& ref);
    // Takes a tree id. The reference is valid only until the next node is added.
    const Node& node(int id) const { return nodes_[index_.at(id)]; }

    ContentFiles& files_;
    const ClassRegistry& registry_;
    int nextId_;
    std::vector<Node> nodes_;  // in placing order
    // Tree id to position in nodes_.
    std::unordered_map<int, std::size_t> index_;
    std::vector<Check> checks_;
    std::vector<std::string> expanding_;  // templates being placed, innermost last
    std::map<std::pair<const ClassInfo*, const FieldType*>, bool> fits_;
};

// The id belongs to the file being read. The check waits because the object's components are not
// known yet and its tree id differs from one placement to the next.
void FileScope::requireComponent(int fileId, const FieldType& ref, const std::string& field) {
    read_.needs.push_back({fileId, &ref, {}, {}, field});
}

void FileScope::requireMethod(int fileId, const std::string& method, const std::string& arg, const std::string& field) {
    read_.needs.push_back({fileId, nullptr, method, arg, field});
}

// Returns the content-relative path of a template named by a field, after making sure that it
// loads. A load error becomes a FieldError, so the caller can add the object and the field that
// named the template.
std::string FileScope::templatePath(const std::string& written) {
    std::string path = contentRelative(file_.path, written);
    if (path.size() < 3 || path.compare(path.size() - 3, 3, ".tj") != 0)
        throw FieldError(path + " is not a template (.tj)");
    try {
        builder_.files().checkTemplate(path);
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
    // Noted so that templatesLoad can ask again before a kept reading is reused.
    read_.templates.push_back(path);
    return path;
}

std::string FileScope::assetPath(const std::string& written, const std::string& kind) {
    std::string path = contentRelative(file_.path, written);
    if (!builder_.files().isFile(path)) throw FieldError(kind + " file " + path + " not found");
    return path;
}

// Reads an object's properties, or takes a kept reading, and maps them to the tree ids of this
// placement. For a kept file the costly part, normalizing, is repeated only when a template it
// names no longer loads.
Props Builder::readProps(const TiledFile& file, const TiledObject& object, const IdMap& ids, const std::string& where,
                         Role role, bool kept) {
    // The role is part of the key because it decides which properties are allowed. Object 4 of
    // a.tmj gives "a.tmj#4/0" as Plain and "a.tmj#4/2" as StandIn.
    const std::string key =
        kept ? file.path + "#" + std::to_string(object.id) + "/" + std::to_string(static_cast<int>(role)) : "";
    std::shared_ptr<const ReadProperties> read = kept ? files_.properties(key) : nullptr;
    if (!read || !templatesLoad(*read)) {
        auto fresh = std::make_shared<ReadProperties>();
        readInto(*fresh, file, object, ids, where, role);
        // place uses only refs and needs of its first argument, so the values can be moved out of
        // the same reading.
        if (!kept) return place(*fresh, std::move(fresh->props), ids, where);
        files_.keepProperties(key, fresh);
        read = std::move(fresh);
    }
    // Passes a copy of the values: the kept reading must go on holding file ids for the next
    // placement.
    return place(*read, read->props, ids, where);
}

// A template that loaded when the properties were read may fail to load later
// (its own load failed further down); reading anew then reports it.
bool Builder::templatesLoad(const ReadProperties& read) {
    try {
        for (const std::string& path : read.templates) files_.checkTemplate(path);
    } catch (const SceneError&) {
        return false;
    }
    return true;
}

// Turns a reading into the properties of one placement. If object 3 of a children map became tree
// id 17, a parent written as 3 becomes 17 here. The needs turn into checks again on each
// placement, as each has its own targets.
Props Builder::place(const ReadProperties& read, Props props, const IdMap& ids, const std::string& where) {
    for (const ReadProperties::Ref& r : read.refs) props.values[r.at] = ids.at(r.fileId);
    for (const ReadProperties::Need& n : read.needs)
        checks_.push_back({ids.at(n.fileId), n.ref, n.method, n.arg, where + ", field " + n.field});
    return props;
}

void Builder::readInto(ReadProperties& read, const TiledFile& file, const TiledObject& object, const IdMap& ids,
                       const std::string& where, Role role) {
    std::vector<const json*> list;
    try {
        list = propertyList(*object.data);
    } catch (const FieldError& e) {
        failAt(where, "properties", e.what());
    }
    Props& out = read.props;
    FileScope scope(*this, file, ids, read);
    for (const json* p : list) {
        const std::string& name = (*p)["name"].get_ref<const std::string&>();
        // A property without a type counts as a string.
        const std::string type = p->value("type", "string");
        const json& value = (*p)["value"];
        if (name == kParent) {
            if (role != Role::Plain)
                failAt(where, name, role == Role::StandIn ? "a stand-in takes no parent"
                                                          : "a template's object gets its parent where it is placed");
            if (type != "object") failAt(where, name, "expected an object property, got " + type);
            try {
                // Goes through the scope like any other object reference, so the parent's id is
                // recorded in refs and mapped by place.
                out.values[name] = normalizeValue(fieldTypeOf<ObjectRef>(), value, scope, name);
            } catch (const FieldError& e) {
                failLocated(where, e);
            }
        } else if (name == kChildren) {
            // The value is not stored; childrenMapOf reads it straight from the template.
            if (role != Role::TemplateObject) failAt(where, name, "only a template's object names a children map");
        } else if (type == "class") {
            if (auto pt = p->find("propertytype"); pt != p->end() && *pt != name)
                failAt(where, name, "a component property is named after its class, not " + describeValue(*pt));
            out.values[name] = readClass(name, value, scope, where);
            // The "Object" class fills the object's own settings in addNode and is not a
            // component.
            if (name != kObjectClassName) out.components.push_back(name);
        } else {
            failAt(where, name,
                   "unknown " + type + " property (component fields go inside a class property named after "
                   "the component)");
        }
    }
}

// Chooses where the member types come from: the fixed table of object members for "Object", the
// registered class for a component. Values are only normalized here; the "Object" members reach
// ObjectSettings in addNode, after template and instance have been merged.
json Builder::readClass(const std::string& name, const json& value, FileScope& scope, const std::string& where) {
    try {
        if (name == kObjectClassName)
            return normalizeMembers(value, scope, name, [](const std::string& m) -> const FieldType* {
                const ObjectClassMember* member = findObjectClassMember(m);
                return member ? member->type : nullptr;
            });
        const ClassInfo* cls = registry_.find(name);
        if (!cls) failAt(where, name, "unknown component class \"" + name + "\"");
        return normalizeMembers(value, scope, name, [cls](const std::string& m) -> const FieldType* {
            const FieldInfo* f = cls->findField(m);
            return f ? f->type : nullptr;
        });
    } catch (const FieldError& e) {
        failLocated(where, e);
    }
}

// Adds one node from attributes and properties that are already merged and mapped to tree ids. The
// pose stays in the frame of the placing file until placeFile makes it local.
std::size_t Builder::addNode(int id, const json& attributes, Vec2 offset, float ppu, Props props,
                             const std::string& where) {
    Node n;
    n.id = id;
    n.where = where;
    try {
        // Either key may be present as an empty string; only a value in it is refused.
        for (const char* key : {"type", "class"})
            if (auto it = attributes.find(key); it != attributes.end() && !(it->is_string() && it->get_ref<const std::string&>().empty()))
                throw FieldError(std::string(key) + ": object classes are not used; components are class properties");
        if (auto it = attributes.find("name"); it != attributes.end()) {
            if (!it->is_string()) throw FieldError("name: expected a string");
            n.name = it->get<std::string>();
        }
        PlacedShape placed = placeShape(attributes, offset, ppu);
        n.pose = placed.pose;
        n.shape = std::move(placed.shape);
    } catch (const FieldError& e) {
        failLocated(where, e);
    }
    // Written over the defaults of ObjectSettings, so a member named neither by the template nor
    // by the instance keeps its default.
    if (auto it = props.values.find(kObjectClassName); it != props.values.end())
        for (const auto& [key, value] : it->items()) {
            const ObjectClassMember* m = findObjectClassMember(key);
            readPlainValue(*m->type, value, m->address(n.settings));
        }
    if (n.settings.layer < 0 || n.settings.layer >= kLayerCount)
        failAt(where, "Object.layer", "layer " + std::to_string(n.settings.layer) + " is outside 0.." +
                                          std::to_string(kLayerCount - 1));
    n.props = std::move(props);
    // nodes_.size() is the position the node gets in the push_back that follows, so nothing may be
    // added in between.
    if (!index_.emplace(id, nodes_.size()).second) failAt(where, "id", "object id " + std::to_string(id) + " used twice");
    nodes_.push_back(std::move(n));
    return nodes_.size() - 1;
}

// Places one object of a map, directly or through its template. The object's own properties are
// read first because their ids and paths belong to this file; placeTemplate then lays them over
// those of the template.
std::size_t Builder::placeObject(const TiledFile& file, const TiledObject& object, const IdMap& ids, float ppu,
                                 bool kept) {
    const std::string where = file.where(object);
    Props props = readProps(file, object, ids, where, Role::Plain, kept);
    const int id = ids.at(object.id);
    auto tmpl = object.data->find("template");
    if (tmpl == object.data->end()) return addNode(id, *object.data, object.offset, ppu, std::move(props), where);
    if (!tmpl->is_string()) failAt(where, "template", "expected a path");
    std::string path;
    try {
        path = contentRelative(file.path, tmpl->get<std::string>());
    } catch (const FieldError& e) {
        failAt(where, "template", e.what());
    }
    return placeTemplate(path, *object.data, object.offset, id, std::move(props), ppu, where);
}

// Returns the content-relative path of the children map, or an empty string when the template
// names none. The path is resolved against the template's folder, not that of the map that places
// it.
std::string Builder::childrenMapOf(const TiledFile& tmpl, const std::string& where) {
    std::vector<const json*> list;
    try {
        list = propertyList(*tmpl.objects.front().data);
    } catch (const FieldError& e) {
        failAt(where, "properties", e.what());
    }
    for (const json* p : list) {
        if ((*p)["name"] != kChildren) continue;
        const json& value = (*p)["value"];
        if (p->value("type", "string") != "file" || !value.is_string())
            failAt(where, kChildren, "expected a file property naming a map");
        if (value.get_ref<const std::string&>().empty()) return {};
        try {
            return contentRelative(tmpl.path, value.get<std::string>());
        } catch (const FieldError& e) {
            failAt(where, kChildren, e.what());
        }
    }
    return {};
}

// Finds the one object in the children map that is an instance of the template itself. Paths are
// compared after being resolved, so "../t/a.tj" written in maps/kids.tmj matches "t/a.tj". Both
// none and two are errors.
const TiledObject* Builder::findStandIn(const TiledFile& children, const std::string& templatePath) {
    const TiledObject* found = nullptr;
    for (const TiledObject& o : children.objects) {
        auto t = o.data->find("template");
        if (t == o.data->end() || !t->is_string()) continue;
        std::string path;
        try {
            path = contentRelative(children.path, t->get<std::string>());
        } catch (const FieldError&) {
            continue;  // reported when the object is placed
        }
        if (path != templatePath) continue;
        if (found) failAt(children.where(o), "template", "a children map holds one stand-in of " + templatePath);
        found = &o;
    }
    if (!found)
        failAt(children.path, "",
               "a children map holds one instance of " + templatePath + ", standing in for the template's object");
    return found;
}

// Places a template's object under the tree id `id`, then the objects of its children map beneath
// it. `placedAs` describes the placing object in messages and is empty when the template itself is
// the root of the build.
std::size_t Builder::placeTemplate(const std::string& path, const json& instance, Vec2 offset, int id,
                                   Props instanceProps, float ppu, const std::string& placedAs) {
    const std::string instanceWhere = placedAs.empty() ? path : placedAs;
    // expanding_ lists the templates whose children maps are being placed around this one. Without
    // the test, a.tj whose children hold b.tj, whose children hold a.tj again, would recurse
    // without end.
    if (std::find(expanding_.begin(), expanding_.end(), path) != expanding_.end())
        failAt(instanceWhere, "template", "template " + path + " contains itself");
    std::shared_ptr<const TiledFile> tmpl;
    try {
        tmpl = files_.file(path);
    } catch (const SceneError& e) {
        // With no placing object to name, the loader's own error is passed on as it is.
        if (placedAs.empty()) throw;
        failAt(instanceWhere, "template", e.what());
    }
    if (tmpl->kind != TiledFile::Kind::Template) failAt(instanceWhere, "template", path + " is not a template (.tj)");
    const TiledObject& object = tmpl->objects.front();
    const std::string where = tmpl->where(object) + (placedAs.empty() ? "" : " (placed as " + placedAs + ")");

    std::shared_ptr<const TiledFile> children;
    const TiledObject* standIn = nullptr;
    // Stays empty without a children map, so an object reference on such a template's object is
    // refused in objectId.
    IdMap ids;
    if (std::string childrenPath = childrenMapOf(*tmpl, where); !childrenPath.empty()) {
        try {
            children = files_.file(childrenPath);
        } catch (const SceneError& e) {
            failAt(where, kChildren, e.what());
        }
        if (children->kind != TiledFile::Kind::Map) failAt(where, kChildren, childrenPath + " is not a map");
        if (children->pixelsPerUnit > 0)
            failAt(children->path, "pixelsPerUnit", "a children map takes its scale from where the template is placed");
        standIn = findStandIn(*children, path);
        for (const TiledObject& o : children->objects) ids[o.id] = &o == standIn ? id : nextId_++;
    }
    Props props = readProps(*tmpl, object, ids, where, Role::TemplateObject, true);
    if (standIn) props.mergeFrom(readProps(*children, *standIn, ids, children->where(*standIn), Role::StandIn, true));
    props.mergeFrom(std::move(instanceProps));
    const std::size_t index = addNode(id, mergeAttributes(*object.data, instance), offset, ppu, std::move(props), where);
    if (children) {
        StandIn s{standIn, id, {}};
        try {
            s.pose = placeShape(mergeAttributes(*object.data, *standIn->data), standIn->offset, ppu).pose;
        } catch (const FieldError& e) {
            failLocated(children->where(*standIn), e);
        }
        expanding_.push_back(path);
        placeFile(*children, ids, ppu, &s);
        expanding_.pop_back();
    }
    return index;
}

// Places the objects of one file and then makes their poses local to their parents. It needs two
// passes, since a parent may stand after its child in the file.
void Builder::placeFile(const TiledFile& file, const IdMap& ids, float ppu, const StandIn* standIn) {
    std::vector<std::size_t> placed;
    for (const TiledObject& o : file.objects)
        if (!standIn || &o != standIn->object) placed.push_back(placeObject(file, o, ids, ppu, standIn != nullptr));
    // Every parent is an object of this file (or, in a children map, the template's object).
    std::vector<Pose> local;
    // New poses are gathered aside because relativeTo needs the parent's pose still in the file's
    // frame. With A at x 5, its child B at 7 and B's child C at 8, C must become 1; had B been
    // overwritten with 2 first, C would come out as 6.
    local.reserve(placed.size());
    for (std::size_t i : placed) {
        Node& n = nodes_[i];
        auto parent = n.props.values.find(kParent);
        n.parent = parent != n.props.values.end() ? parent->get<int>() : 0;
        // In a children map, an object without a parent hangs under the template's object.
        if (n.parent == 0 && standIn) n.parent = standIn->rootId;
        if (n.parent == 0) local.push_back(n.pose);
        else if (standIn && n.parent == standIn->rootId) local.push_back(relativeTo(standIn->pose, {1, 1}, n.pose));
        else local.push_back(relativeTo(node(n.parent).pose, node(n.parent).settings.scale, n.pose));
    }
    for (std::size_t k = 0; k < placed.size(); ++k) nodes_[placed[k]].pose = local[k];
}

// True when the class has the name the field asks for, or when an instance of it passes the
// field's own test. Since that test has to create an object, the answer is remembered for each
// pair of class and field type.
bool Builder::fits(const ClassInfo& cls, const FieldType& ref) {
    if (cls.name == ref.detail) return true;
    if (!ref.accepts) return false;
    auto [it, inserted] = fits_.try_emplace({&cls, &ref}, false);
    if (inserted) it->second = ref.accepts(*cls.create());
    return it->second;
}

// Tests the collected references against the components their targets ended up with after merging.
// A reference needs one component that fits, and a binding needs a method of the given name; the
// first failure throws.
void Builder::runChecks() {
    for (const Check& c : checks_) {
        const Node& target = node(c.target);
        const std::string who = "object \"" + target.name + "\"";
        if (c.ref) {
            bool ok = false;
            // find gives a class for each name here, because readClass refuses unregistered
            // components. Once ok is true, fits is not called again.
            for (const auto& name : target.props.components) ok = ok || fits(*registry_.find(name), *c.ref);
            if (!ok) throw SceneError(c.where + ": " + who + " has no " + c.ref->detail + " component");
            continue;
        }
        const MethodInfo* method = nullptr;
        // When several components have a method of this name, the first in component order decides
        // which argument kind is checked.
        for (const auto& name : target.props.components)
            if (!method) method = registry_.find(name)->findMethod(c.method);
        if (!method) throw SceneError(c.where + ": " + who + " has no component with a method \"" + c.method + "\"");
        MethodArg parsed;
        // The argument is parsed only to see whether it fits; the parsed value is not kept.
        if (!parseBindingArg(method->arg, c.arg, parsed))
            throw SceneError(c.where + ": argument \"" + c.arg + "\" does not fit " + c.method + "(" +
                             argKindName(method->arg) + ")");
    }
}

ObjectTree Builder::finish(const std::string& source, const json& settings) {
    // Runs now that all files are placed, so a reference may point to an object placed later than
    // the one that holds it.
    runChecks();
    std::unordered_map<int, std::vector<std::size_t>> children;
    std::vector<std::size_t> roots;
    // Groups the nodes under their parent's tree id, keeping placing order within each group.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        (nodes_[i].parent == 0 ? roots : children[nodes_[i].parent]).push_back(i);
    ObjectTree tree;
    tree.source = source;
    tree.settings = settings;
    tree.objects.reserve(nodes_.size());
    // Depth first, parents before children, siblings in placing order.
    std::vector<std::pair<std::size_t, int>> stack;  // node, index of its parent in the tree
    // Pushed in reverse because the stack returns the last one first: roots 0, 1, 2 go in as 2, 1,
    // 0 and come out as 0, 1, 2. The children below are pushed in the same way.
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back({*r, -1});
    while (!stack.empty()) {
        auto [i, parentIndex] = stack.back();
        stack.pop_back();
        Node& n = nodes_[i];
        ObjectDesc d;
        d.sceneId = n.id;
        d.name = n.name;
        d.tag = n.settings.tag;
        d.layer = n.settings.layer;
        d.active = n.settings.active;
        // An index into tree.objects, not an id, and -1 for a root. The parent was added before
        // its children were pushed, so its index is always the smaller one.
        d.parent = parentIndex;
        d.position = Vec3(n.pose.position);
        d.rotationZ = n.pose.rotation;
        d.scale = {n.settings.scale.x, n.settings.scale.y, 1};
        d.shape = std::move(n.shape);
        // The values are moved out, so the nodes cannot be used to build a second tree.
        for (const auto& name : n.props.components)
            d.components.push_back({registry_.find(name), std::move(n.props.values[name])});
        tree.objects.push_back(std::move(d));
        const int self = static_cast<int>(tree.objects.size()) - 1;
        auto kids = children.find(n.id);
        if (kids == children.end()) continue;
        for (auto k = kids->second.rbegin(); k != kids->second.rend(); ++k) stack.push_back({*k, self});
    }
    // Only what hangs below a root is visited. If A is under B and B under A, neither is a root
    // and both are missing here, along with anything below them. The first missing node in placing
    // order is the one reported.
    if (tree.objects.size() != nodes_.size()) {
        std::vector<bool> reached(nodes_.size(), false);
        for (const auto& d : tree.objects) reached[index_.at(d.sceneId)] = true;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (!reached[i]) failAt(nodes_[i].where, kParent, "the parents form a loop");
    }
    return tree;
}
}  // namespace

// Resolves a path written in the file `from` to one relative to the content folder, with forward
// slashes. This works on the text alone and does not look at the disk.
std::string contentRelative(const std::string& from, const std::string& written) {
    if (written.empty()) throw FieldError("empty path");
    const std::filesystem::path p(written);
    if (p.is_absolute()) throw FieldError("absolute path " + written + " (write paths relative to the file)");
    const std::filesystem::path full = (std::filesystem::path(from).parent_path() / p).lexically_normal();
    // From "scenes/level/a.tmj", "../../t/x.tj" becomes "t/x.tj", while "../../../x.tj" becomes
    // "../x.tj" and is refused. The test for empty has to come first, since begin() of an empty
    // path cannot be dereferenced.
    if (full.empty() || *full.begin() == ".." || full == ".")
        throw FieldError("path " + written + " leaves the content folder");
    return full.generic_string();
}

ObjectTree buildSceneTree(const TiledFile& map, ContentFiles& files, const ClassRegistry& registry) {
    if (map.kind != TiledFile::Kind::Map) failAt(map.path, "", "a scene is a map (.tmj), not a template");
    Builder builder(files, registry, map.nextId);
    IdMap ids;
    // Objects of the map itself keep their file ids as tree ids. Ids for the children of templates
    // start at map.nextId, so the two ranges cannot meet.
    for (const TiledObject& o : map.objects) ids[o.id] = o.id;
    builder.placeFile(map, ids, map.pixelsPerUnit > 0 ? map.pixelsPerUnit : kDefaultPixelsPerUnit, nullptr);
    return builder.finish(map.path, map.settings);
}

// Builds the tree of a single template as though it were placed by an empty instance. The root has
// id 1 and the objects of its children map count up from 2.
ObjectTree buildTemplateTree(const std::string& path, ContentFiles& files, const ClassRegistry& registry) {
    Builder builder(files, registry, 2);
    builder.placeTemplate(path, json::object(), {}, 1, Props{}, kDefaultPixelsPerUnit, "");
    ObjectTree tree = builder.finish(path, json::object());
    // Where the object stands in the template file is dropped, so the root sits at the origin
    // without rotation. Its scale stays, and its children need no change because their poses are
    // already relative to it.
    for (ObjectDesc& d : tree.objects)
        if (d.parent < 0) {
            d.position = {};
            d.rotationZ = 0;
        }
    return tree;
}

}  // namespace ef
