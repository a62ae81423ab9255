// Field values as scene files write them: reading, writing back, copying, bindings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "tests/engine/scene/scene_test_components.h"

namespace ef::test {
namespace {
using nlohmann::json;

// Resolves references to the objects given by scene id.
class MapContext final : public FieldReadContext {
public:
    // Ids a test's references may name. The pointers are borrowed from the runtime, and resolve()
    // looks them up with at(), so an id not entered here ends in std::out_of_range, not in a
    // FieldError.
    std::unordered_map<int, Object*> objects;
    // Holds the assignment back, since a scene may name an object before it exists. Nothing is
    // assigned until resolve() runs, so a test that checks a reference has to call it first.
    void deferObjectRef(int id, std::function<void(Object*)> assign) override { pending_.push_back({id, std::move(assign)}); }
    std::shared_ptr<const ObjectTree> loadTemplate(std::string_view) override { return nullptr; }
    std::string resolveAssetPath(std::string_view p) override { return "content/" + std::string(p); }
    // Runs the assignments in the order they were deferred, then empties the list so that a second
    // call does not assign again. An assignment that throws leaves the list uncleared.
    void resolve() {
        for (auto& [id, assign] : pending_) assign(objects.at(id));
        pending_.clear();
    }

private:
    std::vector<std::pair<int, std::function<void(Object*)>>> pending_;
};

// Goes through ensure<Probe>(), so no test depends on another having registered the class first.
// The name has to be one that Probe::describe gives, because the pointer found is dereferenced
// unchecked.
const FieldInfo& probeField(const std::string& name) {
    return *ClassRegistry::global().ensure<Probe>().findField(name);
}

// Reads through the field's type and the member's address alone, as type-erased code does. The
// value is laid over what p already holds, so p's state before the call matters: {"y": 7} over
// v{1, 2} gives {1, 7}.
void readInto(Probe& p, const std::string& field, const json& value, FieldReadContext& ctx) {
    const FieldInfo& f = probeField(field);
    f.type->read(value, f.address(p), ctx);
}

TEST(FieldValues, ReadsEachPlainKind) {
    Probe p;
    MapContext ctx;
    readInto(p, "flag", true, ctx);
    readInto(p, "count", -7, ctx);
    readInto(p, "speed", 2, ctx);  // Tiled writes whole floats without a point
    readInto(p, "label", "hi", ctx);
    readInto(p, "v", {{"y", 7}}, ctx);  // members left out keep the default
    // Eight digits put alpha first: 80 is alpha, 128 / 255 or about 0.502, then ff is red and the
    // two 00 pairs are green and blue.
    readInto(p, "tint", "#80ff0000", ctx);
    readInto(p, "mode", "Hard", ctx);
    readInto(p, "look", "looks/a.look", ctx);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -7);
    EXPECT_EQ(p.speed, 2.0f);
    EXPECT_EQ(p.label, "hi");
    EXPECT_EQ(p.v, (Vec2{1, 7}));
    EXPECT_EQ(p.tint.r, 1.0f);
    EXPECT_EQ(p.tint.g, 0.0f);
    EXPECT_NEAR(p.tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p.mode, Mode::Hard);
    EXPECT_EQ(p.look.path, "content/looks/a.look");

    readInto(p, "tint", "", ctx);  // an unset Tiled colour keeps the value
    EXPECT_EQ(p.tint.r, 1.0f);
    // Six digits carry no alpha, and the colour comes out opaque. The alpha of 128 / 255 read
    // earlier must not survive.
    readInto(p, "tint", "#00ff00", ctx);
    EXPECT_EQ(p.tint, (Color{0, 1, 0, 1}));
}

TEST(FieldValues, RejectsValuesOfTheWrongShape) {
    // Near misses, each of which has to throw rather than be converted. 2147483648 is one more
    // than a 32-bit int holds, "hard" differs from "Hard" only in case, 33 is one above the
    // largest list count, and "01" is not the name of element 1. resolve() is not called here, so
    // the bad references must fail while being read.
    const std::vector<std::pair<std::string, json>> bad{
        {"flag", 1},           {"count", 1.5},        {"count", "3"},          {"count", 2147483648LL},
        {"speed", "fast"},     {"label", 3},          {"v", {{"q", 1}}},       {"v", {{"x", "1"}}},
        {"tint", "#12"},       {"tint", "red"},       {"mode", "hard"},        {"numbers", {{"count", 33}}},
        {"numbers", {{"x", 1}}}, {"numbers", {{"0", "a"}}}, {"numbers", {{"01", 1}}}, {"onClick", {{"targt", 1}}},
        {"other", -1},         {"other", "1"}};
    for (const auto& [field, value] : bad) {
        Probe p;
        MapContext ctx;
        EXPECT_THROW(readInto(p, field, value, ctx), FieldError) << field << " = " << value.dump();
    }
}

TEST(FieldValues, ListsResizeToTheirCountAndKeepUnwrittenElements) {
    MapContext ctx;
    Probe p;
    // Without a count the list keeps its size: the default {1, 2} has element 0 replaced and
    // becomes {9, 2}.
    readInto(p, "numbers", {{"0", 9}}, ctx);
    EXPECT_EQ(p.numbers, (std::vector<int>{9, 2}));
    // Growing to 4 fills with zeros, {9, 2, 0, 0}, before element 3 becomes 6. Member "7" is
    // dropped without an error, unlike a name that is no element at all.
    readInto(p, "numbers", {{"count", 4}, {"3", 6}, {"7", 1}}, ctx);  // 7 lies past the count
    EXPECT_EQ(p.numbers, (std::vector<int>{9, 2, 0, 6}));
    readInto(p, "numbers", {{"count", 0}}, ctx);
    EXPECT_TRUE(p.numbers.empty());
}

TEST(FieldValues, WrittenValuesReadBackUnchanged) {
    Probe a;
    a.flag = true;
    a.count = 42;
    a.speed = 0.1f;
    a.label = "x";
    a.v = {3, -4};
    a.w = {1, 2, 3};
    a.tint = {1, 0.5f, 0, 0.25f};
    a.mode = Mode::Easy;
    a.look.path = "looks/a.look";
    a.numbers = {5, 6, 7};
    // Starts from the defaults, and the values in a are chosen to differ from them, so a field
    // that is not written or not read shows up as a mismatch.
    Probe b;
    MapContext ctx;
    for (const char* field : {"flag", "count", "speed", "label", "v", "w", "tint", "mode", "numbers"}) {
        json written;
        probeField(field).type->write(probeField(field).address(a), written);
        readInto(b, field, written, ctx);
    }
    EXPECT_EQ(b.flag, a.flag);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(b.speed, a.speed);
    EXPECT_EQ(b.v, a.v);
    EXPECT_EQ(b.w, a.w);
    EXPECT_EQ(b.mode, a.mode);
    EXPECT_EQ(b.numbers, a.numbers);
    // Colours are compared as text because a byte per channel cannot hold these floats exactly:
    // 0.5 * 255 = 127.5 is written as 80 and 0.25 * 255 = 63.75 as 40, so b.tint is near a.tint
    // without being equal.
    EXPECT_EQ(formatColor(b.tint), formatColor(a.tint));
    EXPECT_EQ(formatColor(a.tint), "#40ff8000");
    json speed;
    probeField("speed").type->write(&a.speed, speed);
    // Widened to double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(speed.dump(), "0.1");  // the float's shortest decimal, not its double expansion
}

TEST(FieldValues, BindingArgumentsParseByTheMethodsKind) {
    struct Case {
        ArgKind kind;
        std::string text;
        bool ok;
        MethodArg expected;
    };
    // Empty text is accepted for Int as well as for None and yields monostate, meaning no
    // argument. Otherwise the whole text has to fit: "12x" fails on its tail, "1" is no Bool, and
    // "nan" is refused although common number parsers take it.
    const std::vector<Case> cases{
        {ArgKind::Int, "12", true, 12},       {ArgKind::Int, "-3", true, -3},     {ArgKind::Int, "1.5", false, {}},
        {ArgKind::Int, "12x", false, {}},     {ArgKind::Float, "0.25", true, 0.25f}, {ArgKind::Float, "nan", false, {}},
        {ArgKind::Bool, "true", true, true},  {ArgKind::Bool, "1", false, {}},    {ArgKind::String, "a b", true, std::string("a b")},
        {ArgKind::None, "x", false, {}},      {ArgKind::None, "", true, std::monostate{}},
        {ArgKind::Int, "", true, std::monostate{}}};
    for (const auto& c : cases) {
        MethodArg out;
        EXPECT_EQ(parseBindingArg(c.kind, c.text, out), c.ok) << argKindName(c.kind) << " " << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.text;
        }
    }
}

class BindingTest : public ::testing::Test {
protected:
    // Declared first because members are built in order and the ones below are created from it.
    // The references and pointers stay valid only while the runtime keeps those objects.
    Runtime runtime;
    Object& holder = runtime.createObject("holder");
    Object& targetObject = runtime.createObject("target");
    Target* target = targetObject.addComponent<Target>();
    Probe* probe = holder.addComponent<Probe>();

    // Reads the binding and resolves it at once, with targetObject known as id 2. The method can
    // be looked up only after the id has become an object, so errors about it surface from this
    // call too.
    void bind(const json& value) {
        MapContext ctx;
        ctx.objects[2] = &targetObject;
        readInto(*probe, "onClick", value, ctx);
        ctx.resolve();
    }
};

TEST_F(BindingTest, InvokesTheNamedMethodWithItsArgument) {
    bind({{"target", 2}, {"method", "hit"}, {"arg", "4"}});
    EXPECT_TRUE(probe->onClick.invoke());
    EXPECT_EQ(target->hits, 4);
    // The passed text takes the place of the bound argument "4": 4 + 3 = 7. Text that does not
    // parse as an int makes the call return false and leaves hits at 7.
    EXPECT_TRUE(probe->onClick.invokeWith(std::string("3")));  // text from an input field
    EXPECT_EQ(target->hits, 7);
    EXPECT_FALSE(probe->onClick.invokeWith(std::string("three")));
    EXPECT_EQ(target->hits, 7);
}

TEST_F(BindingTest, StartsSequencesAndStopsOnceTheTargetIsGone) {
    bind({{"target", 2}, {"method", "pulse"}});
    // The sequence's body has run by the time invoke() returns, as pings is 1 before any frame has
    // passed.
    EXPECT_TRUE(probe->onClick.invoke());
    EXPECT_EQ(target->pings, 1);
    runtime.destroy(targetObject);
    // A frame passes between destroy() and the check, so the test makes no promise about invoking
    // in the same frame as the destroy.
    runtime.frame(1.0 / 60);
    EXPECT_FALSE(probe->onClick.invoke());
}

TEST_F(BindingTest, ResolvingFailsForAMissingMethodOrABadArgument) {
    EXPECT_THROW(bind({{"target", 2}, {"method", "nope"}}), FieldError);
    EXPECT_THROW(bind({{"target", 2}, {"method", "hit"}, {"arg", "x"}}), FieldError);
}

TEST_F(BindingTest, CopiesPointIntoTheCopiedSubtree) {
    // The target has to lie inside the copied subtree before instantiate(); that is what makes the
    // references below internal ones, to be turned to the copy's own child.
    targetObject.transform().setParent(&holder.transform());
    bind({{"target", 2}, {"method", "hit"}, {"arg", "1"}});
    probe->refs = {&targetObject};
    probe->target = target;
    Object& copy = runtime.instantiate(holder);
    auto* copied = copy.getComponent<Probe>();
    Object* copiedTarget = &copy.transform().child(0)->object();
    EXPECT_EQ(copied->refs.at(0).get(), copiedTarget);
    EXPECT_EQ(copied->target.get(), copiedTarget->getComponent<Target>());
    EXPECT_TRUE(copied->onClick.invoke());
    EXPECT_EQ(copiedTarget->getComponent<Target>()->hits, 1);
    // Proves that the copied binding reached the copied target: the hit was counted there and the
    // original saw none.
    EXPECT_EQ(target->hits, 0);
}

}  // namespace
}  // namespace ef::test
