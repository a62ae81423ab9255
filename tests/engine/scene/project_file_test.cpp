// The Tiled project generated from the class registry.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/scene/project_file.h"
#include "tests/engine/scene/scene_test_components.h"

namespace ef::test {
namespace {
using nlohmann::json;

// Builds the project from a registry of its own, so classes that other tests add to the global one
// cannot change the type list checked here.
class TiledProjectTest : public ::testing::Test {
protected:
    TiledProjectTest() {
        registerSceneTestComponents(registry);
        project = tiledProject(registry);
    }
    // Returns a reference into project, valid as long as the fixture. A missing type throws with
    // its name, which tells more than a failed comparison with null.
    const json& type(const std::string& name) {
        for (const json& t : project["propertyTypes"])
            if (t["name"] == name) return t;
        throw std::runtime_error("no type " + name);
    }
    json member(const std::string& cls, const std::string& name) {
        for (const json& m : type(cls)["members"])
            if (m["name"] == name) return m;
        throw std::runtime_error("no member " + cls + "." + name);
    }
    ClassRegistry registry;
    json project;
};

TEST_F(TiledProjectTest, ComponentsListTheirFieldsWithTiledTypesAndDefaults) {
    EXPECT_EQ(type("Probe")["type"], "class");
    // The values are those of a freshly constructed Probe, so a changed default in that struct has
    // to be changed here too. References default to object id 0, which stands for none. A list is
    // a class whose members are its count and its elements by index, so numbers{1, 2} becomes
    // count 2, "0": 1, "1": 2.
    const std::vector<json> expected{
        {{"name", "flag"}, {"type", "bool"}, {"value", false}},
        {{"name", "count"}, {"type", "int"}, {"value", 3}},
        {{"name", "speed"}, {"type", "float"}, {"value", 1.5}},
        {{"name", "label"}, {"type", "string"}, {"value", "probe"}},
        {{"name", "v"}, {"type", "class"}, {"propertyType", "Vec2"}, {"value", {{"x", 1}, {"y", 2}}}},
        {{"name", "tint"}, {"type", "color"}, {"value", "#ffffffff"}},
        {{"name", "mode"}, {"type", "string"}, {"propertyType", "Mode"}, {"value", "Normal"}},
        {{"name", "other"}, {"type", "object"}, {"value", 0}},
        {{"name", "target"}, {"type", "object"}, {"value", 0}},
        {{"name", "prefab"}, {"type", "file"}, {"value", ""}},
        {{"name", "look"}, {"type", "file"}, {"value", ""}},
        {{"name", "onClick"}, {"type", "class"}, {"propertyType", "Binding"},
         {"value", {{"target", 0}, {"method", ""}, {"arg", ""}}}},
        {{"name", "numbers"}, {"type", "class"}, {"propertyType", "List.int"},
         {"value", {{"count", 2}, {"0", 1}, {"1", 2}}}},
        {{"name", "bindings"}, {"type", "class"}, {"propertyType", "List.Binding"}, {"value", {{"count", 0}}}},
    };
    // Whole members are compared, so an additional key fails as well as a wrong one; a plain int,
    // for instance, must carry no propertyType.
    for (const json& m : expected) EXPECT_EQ(member("Probe", m["name"]), m);
    // The number of fields in Probe::describe. It also covers w and refs, which the list above
    // leaves out, and has to grow with each new field.
    EXPECT_EQ(type("Probe")["members"].size(), 16u);
}

TEST_F(TiledProjectTest, ValueClassesListsEnumsAndTheObjectClassAreDefined) {
    // The id is taken from the result itself because its number is not fixed; the rest must match
    // exactly.
    EXPECT_EQ(type("Mode"), json({{"id", type("Mode")["id"]}, {"name", "Mode"}, {"type", "enum"}, {"storageType", "string"},
                                  {"values", {"Easy", "Normal", "Hard"}}, {"valuesAsFlags", false}}));
    EXPECT_EQ(type("Vec3")["members"].size(), 3u);
    EXPECT_EQ(member("Binding", "target")["type"], "object");
    const json& list = type("List.Binding")["members"];
    // One count and then the element slots, the last of them named "31".
    ASSERT_EQ(list.size(), 1 + kListCapacity);
    EXPECT_EQ(list[0], json({{"name", "count"}, {"type", "int"}, {"value", 0}}));
    EXPECT_EQ(member("List.Binding", "31")["propertyType"], "Binding");
    EXPECT_EQ(member("List.object", "0"), json({{"name", "0"}, {"type", "object"}, {"value", 0}}));
    EXPECT_EQ(member("Object", "tag")["value"], "Untagged");
    EXPECT_EQ(member("Object", "active")["value"], true);
    EXPECT_EQ(member("Object", "scale")["value"], json({{"x", 1}, {"y", 1}}));
    // A set drops duplicates, so equal sizes mean that no two types share an id.
    std::set<int> ids;
    for (const json& t : project["propertyTypes"]) ids.insert(t["id"].get<int>());
    EXPECT_EQ(ids.size(), project["propertyTypes"].size());
    // Generating twice from one registry gives the same text, so writing the project again without
    // a class change leaves it identical.
    EXPECT_EQ(tiledProjectText(registry), tiledProjectText(registry));
}

}  // namespace
}  // namespace ef::test
