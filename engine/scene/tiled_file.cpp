/*
 * Parses the text of a Tiled JSON file and checks its structure before other code interprets the
 * objects. parseTiledFile chooses map or template by the extension, then FileReader walks the
 * document and fills the same TiledFile. On the way down through groups the layer offsets are
 * added up, so an object carries the sum of those around it. The collected objects point into the
 * file's own doc and are valid only while that document lives unchanged.
 */
#include "engine/scene/tiled_file.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/class_registry.h"
#include "engine/scene/scene_error.h"

namespace ef {
namespace {
using nlohmann::json;

// Returns a reference into `owner`, or to a shared empty string when the key is missing, so
// callers cannot tell a missing key from an empty value. A value of another type is an error.
const std::string& stringAt(const json& owner, const char* key, const std::string& where) {
    static const std::string empty;
    auto it = owner.find(key);
    if (it == owner.end()) return empty;
    if (!it->is_string()) failAt(where, key, "expected a string, got " + describeValue(*it));
    return it->get_ref<const std::string&>();
}

// A missing offset counts as 0. The range is tested as a double, before the value is narrowed to
// float.
float offsetAt(const json& layer, const char* key, const std::string& where) {
    auto it = layer.find(key);
    if (it == layer.end()) return 0;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 1e9)
        failAt(where, key, "expected a number");
    return it->get<float>();
}

// A tile layer is tolerated as long as it holds no tiles: [0, 0, 0] passes and [0, 5, 0] does not.
// Data that is not an array, such as a string, is not looked into and counts as tiles; chunks must
// be missing or an empty array.
bool emptyTileLayer(const json& layer) {
    auto data = layer.find("data");
    if (data != layer.end()) {
        if (!data->is_array()) return false;
        for (const auto& gid : *data)
            if (!gid.is_number() || gid.get<double>() != 0) return false;
    }
    auto chunks = layer.find("chunks");
    return chunks == layer.end() || (chunks->is_array() && chunks->empty());
}

class FileReader {
public:
    explicit FileReader(TiledFile& file) : file_(file) {}

    void readMap() {
        const json& doc = file_.doc;
        if (stringAt(doc, "type", file_.path) != "map") failAt(file_.path, "", "not a Tiled map (\"type\": \"map\")");
        // A map that names no orientation passes as orthogonal.
        if (const auto& o = stringAt(doc, "orientation", file_.path); !o.empty() && o != "orthogonal")
            failAt(file_.path, "orientation", "only orthogonal maps are scenes");
        // Read before the layers, so a file of another format version is refused for that and not
        // for something found in its layers.
        readMapProperties();
        if (auto layers = doc.find("layers"); layers != doc.end()) readLayers(*layers, {}, "layers");
    }

    void readTemplate() {
        const json& doc = file_.doc;
        if (stringAt(doc, "type", file_.path) != "template")
            failAt(file_.path, "", "not a Tiled template (\"type\": \"template\")");
        if (doc.contains("tileset")) failAt(file_.path, "tileset", "tile templates are not supported");
        auto object = doc.find("object");
        if (object == doc.end() || !object->is_object()) failAt(file_.path, "object", "a template holds one object");
        // Id 0 lies outside the range readObjects accepts, so it cannot clash with the id of a map
        // object. No layers surround a template's object, hence the zero offset.
        file_.objects.push_back({&*object, 0, {}});
    }

private:
    void readMapProperties() {
        bool hasVersion = false;
        std::vector<const json*> props;
        try {
            props = propertyList(file_.doc);
        } catch (const FieldError& e) {
            // propertyList knows only the shape of the list; the file is named here.
            failAt(file_.path, "properties", e.what());
        }
        for (const json* p : props) {
            const std::string& name = p->at("name").get_ref<const std::string&>();
            const json& value = p->at("value");
            if (name == "formatVersion") {
                if (!value.is_number_integer() || value.get<std::int64_t>() != kSceneFormatVersion)
                    failAt(file_.path, name,
                           "format version " + describeValue(value) + " is not supported (this build reads " +
                               std::to_string(kSceneFormatVersion) + ")");
                hasVersion = true;
            } else if (name == "pixelsPerUnit") {
                // 0 has to be refused, because a pixelsPerUnit of 0 in TiledFile means that the
                // map does not say.
                if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > 1e6)
                    failAt(file_.path, name, "expected a positive number, got " + describeValue(value));
                file_.pixelsPerUnit = value.get<float>();
            } else {
                // Names not known here are no error; buildSceneTree passes them on as the settings
                // of the tree.
                file_.settings[name] = value;
            }
        }
        // Tested after the loop, since the version may stand anywhere in the list.
        if (!hasVersion)
            failAt(file_.path, "formatVersion",
                   "missing (add the map property formatVersion = " + std::to_string(kSceneFormatVersion) + ")");
    }

    // Walks the layers depth first, which puts the objects of nested groups in file order.
    // `offset` is the sum of the groups around these layers.
    void readLayers(const json& layers, Vec2 offset, const std::string& where) {
        if (!layers.is_array()) failAt(file_.path, where, "expected an array of layers");
        for (const json& layer : layers) {
            if (!layer.is_object()) failAt(file_.path, where, "expected layer objects");
            const std::string name = "layer \"" + stringAt(layer, "name", file_.path) + "\"";
            const std::string lwhere = file_.path + ": " + name;
            if (auto props = layer.find("properties"); props != layer.end() && !(props->is_array() && props->empty()))
                failAt(lwhere, "properties", "layers carry no properties; set them on the map or on objects");
            // A group with offsetx 32 around a layer with offsetx 8 gives the layer's objects an
            // offset of 40.
            const Vec2 inner = offset + Vec2{offsetAt(layer, "offsetx", lwhere), offsetAt(layer, "offsety", lwhere)};
            const std::string& type = stringAt(layer, "type", lwhere);
            if (type == "group") {
                if (auto sub = layer.find("layers"); sub != layer.end()) readLayers(*sub, inner, where);
            } else if (type == "objectgroup") {
                readObjects(layer, inner, lwhere);
            } else if (type == "tilelayer") {
                if (!emptyTileLayer(layer)) failAt(lwhere, "data", "tiles are not part of scenes; use objects");
            } else {
                failAt(lwhere, "type", "layer type \"" + type + "\" is not part of scenes");
            }
        }
    }

    void readObjects(const json& layer, Vec2 offset, const std::string& where) {
        auto objects = layer.find("objects");
        if (objects == layer.end()) return;
        if (!objects->is_array()) failAt(where, "objects", "expected an array");
        for (const json& o : *objects) {
            if (!o.is_object()) failAt(where, "objects", "expected objects");
            auto id = o.find("id");
            // Valid ids run from 1 to 2^30 - 1. The upper limit keeps id + 1 well inside an int
            // and leaves room above it for the ids that tree building hands out from nextId.
            if (id == o.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0 ||
                id->get<std::int64_t>() >= (1 << 30))
                failAt(where, "id", "an object without a valid id");
            TiledObject object{&o, id->get<int>(), offset};
            // ids_ lives as long as the reader, so an id has to be unique in the whole file and
            // not just in its layer.
            if (!ids_.insert(object.id).second) failAt(file_.where(object), "id", "duplicate object id");
            // Ids 3, 9 and 5 in this order take nextId from 1 to 4, then to 10, where it stays.
            file_.nextId = std::max(file_.nextId, object.id + 1);
            file_.objects.push_back(object);
        }
    }

    TiledFile& file_;
    std::unordered_set<int> ids_;
};
}  // namespace

// Used while reporting errors, so a missing or non-string name is shown as empty instead of
// failing again. A template's object is named without its id, which is just the placeholder 0.
std::string TiledFile::where(const TiledObject& o) const {
    std::string name;
    if (auto it = o.data->find("name"); it != o.data->end() && it->is_string()) name = it->get<std::string>();
    if (kind == Kind::Template) return path + ": object \"" + name + "\"";
    return path + ": object " + std::to_string(o.id) + " \"" + name + "\"";
}

// The result points into `owner`, which must outlive it unchanged. Callers may rely on each entry
// having a string name, unique in the list, and a value; the type may be missing but is a string
// when present.
std::vector<const nlohmann::json*> propertyList(const nlohmann::json& owner) {
    std::vector<const json*> out;
    auto props = owner.find("properties");
    if (props == owner.end()) return out;
    if (!props->is_array()) throw FieldError("expected an array of properties");
    for (const json& p : *props) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            throw FieldError("expected properties {name, type, value}");
        if (auto type = p.find("type"); type != p.end() && !type->is_string())
            throw FieldError("property type is not a string");
        for (const json* seen : out)
            if ((*seen)["name"] == p["name"]) throw FieldError("property \"" + p["name"].get<std::string>() + "\" twice");
        out.push_back(&p);
    }
    return out;
}

std::shared_ptr<const TiledFile> parseTiledFile(const std::string& path, const std::string& text) {
    // Put on the heap at once because the objects will point into doc; a copied TiledFile would
    // still point into the document of the first.
    auto file = std::make_shared<TiledFile>();
    file->path = path;
    // With exceptions switched off, bad text yields a discarded value, so the error can be
    // reported with the path.
    file->doc = json::parse(text, nullptr, false);
    if (file->doc.is_discarded()) failAt(path, "", "not valid JSON");
    if (!file->doc.is_object()) failAt(path, "", "not a Tiled JSON file");
    // "enemy.tj" ends in ".tj" and is a template; the last three characters of "entry.tmj" are
    // "tmj", so that is a map.
    const bool isTemplate = path.size() >= 3 && path.compare(path.size() - 3, 3, ".tj") == 0;
    file->kind = isTemplate ? TiledFile::Kind::Template : TiledFile::Kind::Map;
    FileReader reader(*file);
    if (isTemplate) reader.readTemplate();
    else reader.readMap();
    return file;
}

}  // namespace ef
