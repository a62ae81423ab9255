// Tiled maps and templates into object trees and live objects.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_components.h"

namespace ef::test {
namespace {
using nlohmann::json;

// The macro has to expand to a string literal, since it is joined to the text beside it at compile
// time.
const std::string kContent = EF_TEST_DATA_DIR "/fixtures/content";
// Kept apart from the good content: its templates fail on purpose.
const std::string kBroken = EF_TEST_DATA_DIR "/fixtures/broken";

json prop(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}
// A component as a map stores it. The property carries the class name twice, as name and as type,
// because the loader refuses a component property named differently from its class. The key is
// "propertytype" in maps, but "propertyType" in the project file.
json cls(const std::string& name, json members) {
    return {{"name", name}, {"type", "class"}, {"propertytype", name}, {"value", std::move(members)}};
}
// Position and size are in pixels with y pointing down, and (x, y) is the top-left corner, as
// Tiled stores rectangles.
json rect(int id, const std::string& name, float x, float y, float w, float h, json props = json::array()) {
    return {{"id", id}, {"name", name}, {"type", ""}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
            {"rotation", 0}, {"visible", true}, {"properties", std::move(props)}};
}
// A rectangle without size, marked by the "point" key. A test that wants another shape without
// size has to erase that key first.
json point(int id, const std::string& name, float x, float y, json props = json::array()) {
    json o = rect(id, name, x, y, 0, 0, std::move(props));
    o["point"] = true;
    return o;
}
// Puts formatVersion first, since a map without it is refused; the bad version case relies on
// finding it at index 0. The objects go into a single object layer, and tests that need more
// layers replace "layers".
json mapJson(json objects, json properties = json::array()) {
    json props = json::array({prop("formatVersion", "int", 1)});
    for (auto& p : properties) props.push_back(p);
    return {{"type", "map"}, {"orientation", "orthogonal"}, {"properties", props},
            {"layers", json::array({{{"id", 1}, {"name", "objects"}, {"type", "objectgroup"}, {"objects", objects}}})}};
}

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        // The loader is given no registry, so the components go into the global one. This runs
        // again for each test, which is why registering has to be repeatable.
        registerSceneTestComponents(ClassRegistry::global());
        loader.install(runtime);
    }
    // The path need not exist on disk. It names the scene in messages and is the base for relative
    // paths: "../templates/x.tj" from here means templates/x.tj.
    std::shared_ptr<const ObjectTree> load(const json& map) { return loader.loadSceneText("scenes/t.tmj", map.dump()); }
    // The reference points into the tree, so the caller has to keep the tree alive while using it.
    const ObjectDesc& byName(const ObjectTree& tree, const std::string& name) {
        for (const auto& d : tree.objects)
            if (d.name == name) return d;
        throw std::runtime_error("no object " + name);
    }
    std::vector<Object*> instantiate(const std::string& scene) { return runtime.instantiateTree(*loader.loadScene(scene)); }

    Runtime runtime;
    SceneLoader loader{kContent};
};

// Compares x and y only; a wrong z passes unnoticed.
void expectNear(Vec3 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

// Without a pixelsPerUnit property 32 pixels make one unit, and y changes sign. The box covers
// 32..96 by 64..96 px, so its centre (64, 80) becomes (2, -2.5).
TEST_F(SceneLoaderTest, PlacesShapesInWorldUnitsWithYUp) {
    json rotated = rect(2, "rotated", 32, 64, 64, 32);
    rotated["rotation"] = 90;  // clockwise about the top-left corner
    json ellipse = rect(3, "ellipse", 0, 0, 32, 64);
    ellipse["ellipse"] = true;
    json polygon = point(4, "polygon", 32, 32);
    // With the point mark gone, the "polygon" key alone decides the shape.
    polygon.erase("point");
    polygon["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}, {{"x", 0}, {"y", 32}}});
    auto tree = load(mapJson({rect(1, "box", 32, 64, 64, 32), rotated, ellipse, polygon, point(5, "spot", 16, 48)}));

    const ObjectDesc& box = byName(*tree, "box");
    expectNear(box.position, {2, -2.5f});  // the rectangle's centre
    EXPECT_EQ(box.shape.kind, DesignShape::Kind::Rectangle);
    EXPECT_EQ(box.shape.size, (Vec2{2, 1}));
    const ObjectDesc& r = byName(*tree, "rotated");
    expectNear(r.position, {0.5f, -3});  // centre turned with the box: (32 - 16, 64 + 32) px
    EXPECT_FLOAT_EQ(r.rotationZ, -90);   // counter-clockwise
    EXPECT_EQ(byName(*tree, "ellipse").shape.kind, DesignShape::Kind::Ellipse);
    // The centre of 32 by 64 px at the origin is (16, 32) px, hence (0.5, -1).
    expectNear(byName(*tree, "ellipse").position, {0.5f, -1});
    const ObjectDesc& poly = byName(*tree, "polygon");
    expectNear(poly.position, {1, -1});  // the polygon's origin
    ASSERT_EQ(poly.shape.points.size(), 3u);
    EXPECT_EQ(poly.shape.points[1], (Vec2{1, 0}));
    // Points stay relative to the polygon's origin, and their y is flipped too: (0, 32) px becomes
    // (0, -1).
    EXPECT_EQ(poly.shape.points[2], (Vec2{0, -1}));
    EXPECT_EQ(byName(*tree, "spot").shape.kind, DesignShape::Kind::Point);
    expectNear(byName(*tree, "spot").position, {0.5f, -1.5f});
}

TEST_F(SceneLoaderTest, PixelsPerUnitAndLayerOffsetsScalePositions) {
    json map = mapJson(json::array(), json::array({prop("pixelsPerUnit", "int", 16), prop("gravity", "float", -9.5)}));
    // The object layer sits inside a group, so the offsets of both have to add up: x is 16 + 16 =
    // 32 px and y is 0 + 32 = 32 px, which at 16 pixels per unit gives (2, -2).
    map["layers"] = json::array({{{"name", "group"}, {"type", "group"}, {"offsetx", 16},
                                  {"layers", json::array({{{"name", "o"}, {"type", "objectgroup"}, {"offsety", 32},
                                                           {"objects", json::array({point(1, "p", 16, 0)})}}})}}});
    auto tree = load(map);
    expectNear(tree->objects.at(0).position, {2, -2});
    // formatVersion and pixelsPerUnit are used up by the loader and must not appear among the
    // settings.
    EXPECT_EQ(tree->settings, json({{"gravity", -9.5}}));  // the other map properties
}

TEST_F(SceneLoaderTest, ChildrenStoreTheirPoseLocalToTheParent) {
    // Parent centred at (2, -2), turned 90 degrees counter-clockwise (Tiled: -90), scaled 2.
    // Tiled turns about the top-left corner: that corner is at (96, 96) px, the centre at (128, 64) px.
    json parent = rect(1, "parent", 96, 96, 64, 64, json::array({cls("Object", {{"scale", {{"x", 2}}}})}));
    parent["rotation"] = -90;
    json child = point(2, "child", 128, 32, json::array({prop("parent", "object", 1)}));
    child["rotation"] = -30;
    // The child is listed first on purpose. In the tree the parent comes out at index 0, ahead of
    // its child, and the child's parent field is an index into the tree, not a scene id.
    auto tree = load(mapJson({child, parent}));  // order in the file does not matter
    ASSERT_EQ(tree->objects.size(), 2u);
    EXPECT_EQ(tree->objects[0].name, "parent");
    const ObjectDesc& p = tree->objects[0];
    // Turning the half size (32, 32) by Tiled's -90 gives (32, -32); added to the corner (96, 96)
    // that is (128, 64) px, or (4, -2) units.
    expectNear(p.position, {4, -2});
    EXPECT_FLOAT_EQ(p.rotationZ, 90);
    EXPECT_EQ(p.scale, (Vec3{2, 1, 1}));
    const ObjectDesc& c = tree->objects[1];
    EXPECT_EQ(c.parent, 0);
    // The child stands 1 unit above the parent's centre: along the parent's turned x axis, halved by its scale.
    expectNear(c.position, {0.5f, 0});
    // Tiled's -30 is 30 degrees counter-clockwise in the world; taking off the parent's 90 leaves
    // -60.
    EXPECT_FLOAT_EQ(c.rotationZ, -60);

    // Live, the child lands where the map drew it.
    runtime.instantiateTree(*tree);
    Object* live = runtime.find("child");
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(live->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(live->transform().position().y, -1, 1e-4);
}

// One scene that must not load, with the words its message has to contain.
struct BadCase {
    const char* what;
    std::string text;  // the scene file
    // Each part is searched for on its own, so their order is not checked. Several parts are used
    // where the text between them is not pinned down.
    std::vector<std::string> expected;  // parts of the message
    // Cases that need templates failing by themselves set this to the broken folder.
    std::string content = kContent;
};

std::vector<BadCase> badCases() {
    // Object 1 "a" carries the properties under test. Object 2 "b" has no components, which makes
    // it a valid id but a wrong target for component references and bindings.
    auto one = [](json props) { return mapJson({rect(1, "a", 0, 0, 32, 32, std::move(props)), point(2, "b", 0, 0)}).dump(); };
    auto probe = [&](json members) { return one(json::array({cls("Probe", std::move(members))})); };
    // Messages about a property begin with file, object id, object name and field, so the cases
    // built on object 1 share this start.
    const std::string a = "scenes/t.tmj: object 1 \"a\", field ";
    json tiles = mapJson(json::array());
    tiles["layers"].push_back({{"name", "t"}, {"type", "tilelayer"}, {"data", {0, 3}}});
    // Two objects with the same id. The message names "b", the later one, as the offender.
    json twice = mapJson({point(1, "a", 0, 0), point(1, "b", 0, 0)});
    // Each object names the other as parent, so neither could be placed first.
    json loop = mapJson({point(1, "a", 0, 0, json::array({prop("parent", "object", 2)})),
                         point(2, "b", 0, 0, json::array({prop("parent", "object", 1)}))});
    json tile = mapJson({point(1, "a", 0, 0)});
    tile["layers"][0]["objects"][0]["gid"] = 5;
    // Template instances have a "template" key and no size. The path is relative to the scene's
    // folder, so "../templates" leads to templates in the content folder.
    json cycle = mapJson({{{"id", 1}, {"name", "a"}, {"template", "../templates/loop.tj"}, {"x", 0}, {"y", 0}}});
    json badTemplate = mapJson({{{"id", 1}, {"name", "a"}, {"template", "../templates/bad.tj"}, {"x", 0}, {"y", 0}}});
    json orphan = mapJson({{{"id", 1}, {"name", "a"}, {"template", "../templates/orphan.tj"}, {"x", 0}, {"y", 0}}});
    json missing = mapJson({{{"id", 1}, {"name", "a"}, {"template", "../templates/missing.tj"}, {"x", 0}, {"y", 0}}});
    json folder = mapJson({{{"id", 1}, {"name", "a"}, {"template", "../templates/"}, {"x", 0}, {"y", 0}}});
    json version = mapJson(json::array());
    // Index 0 is the formatVersion that mapJson puts in front.
    version["properties"][0]["value"] = 2;
    json noVersion = mapJson(json::array());
    noVersion.erase("properties");
    json b = json::object();
    // Each row breaks one rule and leaves the rest valid, so that the expected error is the one
    // met. The binding argument case targets object 1 itself, which gets a Target there; without
    // it the missing method would be reported before the argument. A count may be 32 but an
    // element index only 31, hence the refused member "32". From scenes/, one ".." still lies in
    // the content folder and two leave it, which separates the missing asset from the path outside
    // content.
    return {
        {"unknown component", one({cls("Nope", b)}), {a + "Nope: unknown component class \"Nope\""}},
        {"unknown field", probe({{"nope", 1}}), {a + "Probe.nope: Probe has no field \"nope\""}},
        {"wrong value type", probe({{"count", "x"}}), {a + "Probe.count: expected an integer, got string \"x\""}},
        {"fraction for an int", probe({{"count", 1.5}}), {a + "Probe.count: expected an integer"}},
        {"unknown enum value", probe({{"mode", "Insane"}}), {a + "Probe.mode: \"Insane\" is not a value"}},
        {"bad colour", probe({{"tint", "#12"}}), {a + "Probe.tint: bad colour"}},
        {"vector member", probe({{"v", {{"z", 1}}}}), {a + "Probe.v: unknown member \"z\""}},
        {"dangling reference", probe({{"other", 99}}), {a + "Probe.other: refers to object 99"}},
        {"reference lacks component", probe({{"target", 2}}), {a + "Probe.target: object \"b\" has no Target component"}},
        {"binding without method", probe({{"onClick", {{"target", 2}, {"method", "hit"}}}}),
         {a + "Probe.onClick: object \"b\" has no component with a method \"hit\""}},
        {"binding argument", one({cls("Probe", {{"onClick", {{"target", 1}, {"method", "hit"}, {"arg", "x"}}}}), cls("Target", b)}),
         {a + "Probe.onClick: argument \"x\" does not fit hit(int)"}},
        {"binding member", probe({{"onClick", {{"targt", 2}}}}), {a + "Probe.onClick.targt: Binding has no member"}},
        {"binding target missing", probe({{"onClick", {{"method", "hit"}}}}), {a + "Probe.onClick: method \"hit\" without a target"}},
        {"list count", probe({{"numbers", {{"count", 40}}}}), {a + "Probe.numbers.count: 40 is outside 0..32"}},
        {"list element", probe({{"numbers", {{"1", "x"}}}}), {a + "Probe.numbers.1: expected an integer"}},
        {"list member", probe({{"numbers", {{"32", 1}}}}), {a + "Probe.numbers: List.int has no member \"32\""}},
        {"binding in a list", probe({{"bindings", {{"count", 1}, {"0", {{"target", 9}, {"method", "hit"}}}}}}),
         {a + "Probe.bindings.0.target: refers to object 9"}},
        {"missing asset", probe({{"look", "../looks/none.look"}}), {a + "Probe.look: look file looks/none.look not found"}},
        {"path outside content", probe({{"look", "../../x.look"}}), {a + "Probe.look: path ../../x.look leaves the content folder"}},
        {"absolute path", probe({{"look", "/etc/passwd"}}), {a + "Probe.look: absolute path"}},
        {"missing template field", probe({{"prefab", "../templates/missing.tj"}}),
         {a + "Probe.prefab: templates/missing.tj: cannot be read"}},
        {"missing template", missing.dump(), {a + "template: templates/missing.tj: cannot be read, does not exist"}},
        {"template names a folder", folder.dump(), {a + "template: ", ": cannot be read, is a directory"}},
        {"unknown property", one({prop("speed", "int", 3)}), {a + "speed: unknown int property"}},
        {"class named apart", one({{{"name", "Probe"}, {"type", "class"}, {"propertytype", "Target"}, {"value", b}}}),
         {a + "Probe: a component property is named after its class"}},
        {"dangling parent", one({prop("parent", "object", 7)}), {a + "parent: refers to object 7"}},
        {"parent loop", loop.dump(), {a + "parent: the parents form a loop"}},
        {"layer out of range", one({cls("Object", {{"layer", 40}})}), {a + "Object.layer: layer 40 is outside 0..31"}},
        {"object member", one({cls("Object", {{"name", "x"}})}), {a + "Object.name: Object has no field \"name\""}},
        {"duplicate id", twice.dump(), {"scenes/t.tmj: object 1 \"b\", field id: duplicate object id"}},
        {"tile object", tile.dump(), {a + "gid: only rectangles, ellipses, points and polygons"}},
        {"tiles", tiles.dump(), {"scenes/t.tmj: layer \"t\", field data: tiles are not part of scenes"}},
        {"format version", version.dump(), {"scenes/t.tmj, field formatVersion: format version 2 is not supported"}},
        {"no format version", noVersion.dump(), {"scenes/t.tmj, field formatVersion: missing"}},
        {"not json", "{\"type\": \"map\",", {"scenes/t.tmj: not valid JSON"}},
        {"template inside itself", cycle.dump(),
         {"templates/knot.children.tmj: object 2 \"\", field template: template templates/loop.tj contains itself"}, kBroken},
        {"bad template", badTemplate.dump(),
         {"templates/bad.tj: object \"bad\" (placed as scenes/t.tmj: object 1 \"a\"), field Probe.count: expected an integer"},
         kBroken},
        {"children map without stand-in", orphan.dump(),
         {"templates/orphan.children.tmj: a children map holds one instance of templates/orphan.tj"}, kBroken},
    };
}

TEST_F(SceneLoaderTest, RejectsBadScenesNamingFileObjectAndField) {
    for (const BadCase& c : badCases()) {
        // A loader for each case, because the content folder differs and nothing kept from one
        // case should influence the next.
        SceneLoader l(c.content);
        for (int attempt = 0; attempt < 2; ++attempt) {  // the same words again from what the loader keeps
            try {
                l.loadSceneText("scenes/t.tmj", c.text);
                // Reached only if nothing was thrown. Exceptions other than SceneError are not
                // caught here, so they fail the test as well.
                ADD_FAILURE() << c.what << ": loaded";
            } catch (const SceneError& e) {
                for (const auto& part : c.expected)
                    EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.what << ":\n  " << e.what();
            }
        }
    }
}

TEST_F(SceneLoaderTest, ComponentReferencesAcceptSubclasses) {
    auto tree = load(mapJson({point(1, "a", 0, 0, json::array({cls("Probe", {{"target", 2}})})),
                              point(2, "b", 0, 0, json::array({cls("SpecialTarget", json::object())}))}));
    runtime.instantiateTree(*tree);
    auto* special = runtime.find("b")->getComponent<SpecialTarget>();
    // special is converted to its base Target for the comparison, so this checks for the very
    // component on "b", not just one of the right type.
    EXPECT_EQ(runtime.find("a")->getComponent<Probe>()->target.get(), special);
}

// Three layers meet in the crate: the component's defaults, the template's values and the
// instance's own. Merging goes down to single members, as v shows: x and y come from different
// layers, which replacing whole fields would lose.
TEST_F(SceneLoaderTest, InstancesMergeTheirTemplatesMemberByMember) {
    instantiate("scenes/level.tmj");
    Object* crate = runtime.find("crate");
    ASSERT_NE(crate, nullptr);
    auto* probe = crate->getComponent<Probe>();
    EXPECT_EQ(probe->count, 7);             // from the template
    EXPECT_EQ(probe->v, (Vec2{5, 9}));       // x from the template, y from the instance
    EXPECT_EQ(probe->label, "big");         // the instance wins
    EXPECT_EQ(probe->look.path, "looks/box.look");  // relative to the template, made content-relative
    EXPECT_EQ(probe->speed, 1.5f);          // set nowhere: the component's default
    EXPECT_EQ(crate->tag(), "box");
    EXPECT_EQ(crate->layer(), 3);
    EXPECT_EQ(crate->designShape().kind, DesignShape::Kind::Ellipse);
    EXPECT_NEAR(crate->transform().position().x, 2.5f, 1e-4);  // the instance's place, the template's size
    EXPECT_NEAR(crate->transform().position().y, -2.5f, 1e-4);
}

TEST_F(SceneLoaderTest, TemplateChildrenComeWithEachInstanceAndReferencesStayInside) {
    instantiate("scenes/level.tmj");
    // Picks the two placements of one template among the roots. Their order matters further down,
    // where lamps[1] has to be the one that "watcher" refers to.
    std::vector<Object*> lamps;
    for (Object* root : runtime.roots())
        if (root->name() == "lamp") lamps.push_back(root);
    ASSERT_EQ(lamps.size(), 2u);
    for (Object* lamp : lamps) {
        // Stops the test before child(0) is used on a lamp that came without its children.
        ASSERT_EQ(lamp->transform().childCount(), 1u);
        Object& glow = lamp->transform().child(0)->object();
        ASSERT_EQ(glow.transform().childCount(), 1u);
        Object& spark = glow.transform().child(0)->object();
        EXPECT_EQ(glow.name(), "glow");
        expectNear(glow.transform().localPosition(), {0, 1});  // laid out around the stand-in
        expectNear(spark.transform().localPosition(), {0, 1});
        auto* probe = lamp->getComponent<Probe>();
        EXPECT_EQ(probe->label, "lamp");
        // glow is this lamp's own child, so the check fails if both instances share one target or
        // point into the template's data.
        EXPECT_EQ(probe->other.get(), &glow);  // set on the stand-in
        // The reference leads to a component two levels down, so the whole subtree has to exist
        // before it can be resolved.
        EXPECT_EQ(probe->target.get(), spark.getComponent<Target>());  // set in the template
    }
    // The instances differ in place only at the root; the children's local positions were the same
    // for both.
    EXPECT_NEAR(lamps[1]->transform().position().x - lamps[0]->transform().position().x, 10, 1e-4);
    // A scene object refers to a placed template by the instance's id.
    EXPECT_EQ(runtime.find("watcher")->getComponent<Probe>()->other.get(), lamps[1]);
}

TEST_F(SceneLoaderTest, ASecondLoadBuildsTheSameTreeFromKeptTemplates) {
    auto first = loader.loadScene("scenes/level.tmj");
    auto second = loader.loadScene("scenes/level.tmj");
    // Has to stop the test on a mismatch, since the loop indexes both trees by the first one's
    // size; the check on components does the same for the inner loop.
    ASSERT_EQ(first->objects.size(), second->objects.size());
    for (std::size_t i = 0; i < first->objects.size(); ++i) {
        const ObjectDesc& a = first->objects[i];
        const ObjectDesc& b = second->objects[i];
        // Ids and parent indices are compared as well, so numbering must not depend on whether the
        // templates were read from disk or kept.
        EXPECT_EQ(a.sceneId, b.sceneId) << a.name;
        EXPECT_EQ(a.parent, b.parent) << a.name;
        ASSERT_EQ(a.components.size(), b.components.size()) << a.name;
        for (std::size_t k = 0; k < a.components.size(); ++k) EXPECT_EQ(a.components[k].members, b.components[k].members) << a.name;
    }
}

TEST_F(SceneLoaderTest, TemplateFieldsHoldTreesThatCodeCopies) {
    instantiate("scenes/level.tmj");
    // A reference into a live component, so "watcher" has to stay alive while it is used.
    const TemplateRef& spawner = runtime.find("watcher")->getComponent<Probe>()->prefab;
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner.path, "templates/spawner.tj");
    Object* made = runtime.instantiate(spawner, Vec3{1, 2, 0}, Quat::fromEulerZ(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(made->getComponent<Probe>()->prefab.path, "templates/crate.tj");
    // A field may name the template it stands in, as this only stores a path and a tree to copy
    // later. Placing a template inside its own children is what the loader refuses.
    EXPECT_EQ(made->getComponent<Spawn>()->again.path, "templates/spawner.tj");  // names itself

    auto lamp = loader.loadTemplate("templates/lamp.tj");
    // The lamp, its glow and the spark below that, with the root first.
    ASSERT_EQ(lamp->objects.size(), 3u);
    // The root sits at the origin, so the position passed to instantiate() alone decides where a
    // copy stands.
    EXPECT_EQ(lamp->objects[0].position, Vec3{});
    // Both copies come from the same const tree. Each must end up referring to its own child, so
    // resolving references for one copy may not leave anything behind for the next.
    Object* a = runtime.instantiate(TemplateRef{"templates/lamp.tj", lamp}, Vec3{}, Quat{});
    Object* b = runtime.instantiate(TemplateRef{"templates/lamp.tj", lamp}, Vec3{5, 0, 0}, Quat{});
    EXPECT_EQ(a->getComponent<Probe>()->other.get(), &a->transform().child(0)->object());
    EXPECT_EQ(b->getComponent<Probe>()->other.get(), &b->transform().child(0)->object());
}

TEST_F(SceneLoaderTest, ListsOfBindingsCallTheirMethods) {
    instantiate("scenes/level.tmj");
    Object* button = runtime.find("button");
    auto* probe = button->getComponent<Probe>();
    ASSERT_EQ(probe->bindings.size(), 2u);
    // Each binding calls one method. hits can come only from hit() and pings only from ping() or
    // pulse(), so the totals 4 and 1 show that both bindings ran with their own method and
    // argument.
    for (const Binding& b : probe->bindings) EXPECT_TRUE(b.invoke());
    EXPECT_EQ(button->getComponent<Target>()->hits, 4);
    EXPECT_EQ(button->getComponent<Target>()->pings, 1);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2}));  // untouched lists keep their default
}

TEST_F(SceneLoaderTest, LoadsInTheBackgroundThroughTheSceneManager) {
    // Entries give index, name and path. The second path has no file behind it, to show that one
    // failing load leaves the other untouched.
    runtime.scenes().setSceneList({{0, "Level", "scenes/level.tmj"}, {1, "Broken", "scenes/none.tmj"}});
    // Has to exist before the loads start, or the error logged for the broken scene could be
    // missed.
    log::Capture capture;
    auto load = runtime.scenes().loadSceneAsync(0);
    auto broken = runtime.scenes().loadSceneAsync(1);
    // Frames keep running while the loads are under way. The limit of 5000 rounds, each sleeping
    // at least a millisecond, turns a load that never finishes into a failed check after some
    // seconds instead of a hanging test.
    for (int i = 0; i < 5000 && !(load->isDone() && broken->isDone()); ++i) {
        runtime.frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(runtime.find("watcher"), nullptr);
    // The scene is named as in the scene list, followed by path, reason and the content folder
    // searched.
    EXPECT_TRUE(capture.contains("scene Broken not loaded: scenes/none.tmj: cannot be read, does not exist (in " + kContent + ")"));
}

}  // namespace
}  // namespace ef::test
