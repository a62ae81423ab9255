/*
 * Builds small UI trees in code, drives them with pointers, keys and typed text, and checks both
 * the controls' state and the draw list they produce. Clicks and finished edits reach listeners by
 * two routes, bindings that name a method by string and listeners added in code, and the tests
 * compare the two. Input is followed by frame() before its effect is checked, while direct calls
 * such as click() and setFillAmount() show at once. Drawing is checked without a renderer, by
 * reading vertices, clips and text runs from the list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ef::test {
namespace {

using Strings = std::vector<std::string>;

// A component whose methods are added as click listeners.
struct Listener : Component {
    static constexpr const char* kClassName = "Listener";
    int a = 0, b = 0;
    void onA() { ++a; }
    void onB() { ++b; }
};

class UiControlsTest : public UiTest {
protected:
    // The fixture's base is constructed before this member, so the runtime already exists here.
    UiControlsTest() : target(*runtime.createObject("target").addComponent<ClickCounter>()) {}
    ClickCounter& target;
};

TEST_F(UiControlsTest, CodeListenersComeAndGoWhileSceneBindingsStay) {
    UiButton& b = button("b", canvas, {0, 0, 100, 100});
    b.bindings().push_back(bindingTo(target, "Hit"));
    auto& l = *runtime.createObject("listener").addComponent<Listener>();
    b.onClick().add(l, &Listener::onA);
    b.onClick().add(l, &Listener::onA);  // twice: runs twice
    b.onClick().add(l, &Listener::onB);
    int lambdaRuns = 0;
    // A lambda cannot be named again for removal as a method can, so the returned id is kept.
    auto id = b.onClick().add(l, [&] { ++lambdaRuns; });

    ASSERT_TRUE(b.click());
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(l.a, 2);
    EXPECT_EQ(l.b, 1);
    EXPECT_EQ(lambdaRuns, 1);

    // Removing by method takes out one registration, so onA still runs once on the next click and
    // l.a goes from 2 to 3.
    EXPECT_TRUE(b.onClick().remove(l, &Listener::onA));  // one of the two
    EXPECT_TRUE(b.onClick().remove(id));
    // An id that has already been removed is reported as not found.
    EXPECT_FALSE(b.onClick().remove(id));
    b.click();
    EXPECT_EQ(l.a, 3);
    EXPECT_EQ(l.b, 2);
    EXPECT_EQ(lambdaRuns, 1);

    b.onClick().removeAll();
    b.click();
    EXPECT_EQ(l.a, 3);
    // One hit for each of the three clicks so far, whichever code listeners were present.
    EXPECT_EQ(target.hits, 3);  // the scene binding stays

    b.setInteractable(false);
    // A button that is not interactable runs neither kind of listener and says so through its
    // result.
    EXPECT_FALSE(b.click());
    EXPECT_EQ(target.hits, 3);
}

TEST_F(UiControlsTest, ListenersChangedWhileClickingAndListenersOfDestroyedOwners) {
    UiButton& b = button("b", canvas, {0, 0, 100, 100});
    auto& l = *runtime.createObject("listener").addComponent<Listener>();
    int runs = 0;
    // The first listener clears the list and adds another: the current click
    // still runs the rest, the new one waits for the next click.
    b.onClick().add([&] {
        ++runs;
        b.onClick().removeAll();
        b.onClick().add(l, &Listener::onB);
    });
    b.onClick().add(l, &Listener::onA);
    // removeAll works at once, even in the middle of a click: onA, still waiting for its turn,
    // does not run, and neither does the onB just added.
    b.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(l.a, 0);  // removed before its turn
    EXPECT_EQ(l.b, 0);
    b.click();
    EXPECT_EQ(l.b, 1);

    runtime.destroy(l.object());
    frame();
    b.click();  // the owner is gone: skipped, no crash
    // The listener of the destroyed owner is skipped when the click runs, but its entry is still
    // counted in the list.
    EXPECT_EQ(b.onClick().size(), 1u);
}

TEST_F(UiControlsTest, InputFieldTypingLimitAndEndOfEdit) {
    Object& fieldObject = image("name", canvas, {100, 100, 400, 60});
    auto* field = fieldObject.addComponent<UiInputField>();
    Object& viewObject = rect("label", fieldObject, {0, 0, 400, 60});
    auto* view = viewObject.addComponent<UiText>();
    Object& hint = rect("hint", fieldObject, {0, 0, 400, 60});
    field->setTextView(view);
    field->setPlaceholder(&hint);
    field->setCharacterLimit(5);
    field->endEditBindings().push_back(bindingTo(target, "Take"));
    Strings heard;
    field->onEndEdit().add([&](const std::string& s) { heard.push_back(s); });
    EXPECT_TRUE(hint.activeSelf());

    ui.typeText("ignored");  // nothing has the focus
    frame();
    EXPECT_EQ(field->text(), "");

    // A press and release inside the field give it the focus, which typeText depends on.
    down(1, {150, 120});
    up(1, {150, 120});
    frame();
    EXPECT_TRUE(ui.wantsTextInput());
    // The trace is 4 characters, 3 after the erase, then two more reach the limit of 5 and the x
    // is dropped. The result is 11 bytes long, so a limit in bytes would have cut it earlier.
    ui.typeText("ab冰火");
    ui.eraseText();
    ui.typeText("火山x");  // the limit counts characters, not bytes
    frame();
    EXPECT_EQ(field->text(), "ab冰火山");
    EXPECT_EQ(view->text(), "ab冰火山");
    EXPECT_EQ(view->fontKind(), FontKind::Cjk);
    // The placeholder shows only while the field is empty.
    EXPECT_FALSE(hint.activeSelf());
    // Typing alone notifies nobody; the binding and the code listener both wait for the end of the
    // edit.
    EXPECT_TRUE(target.taken.empty());

    runtime.input().pressKey(Key::Return);
    frame();
    EXPECT_EQ(target.taken, (Strings{"ab冰火山"}));
    EXPECT_EQ(heard, (Strings{"ab冰火山"}));
    EXPECT_FALSE(ui.wantsTextInput());

    // A press elsewhere also ends the edit; setText alone does not.
    runtime.input().releaseKey(Key::Return);
    down(1, {150, 120});
    up(1, {150, 120});
    frame();
    field->setText("Nam");
    // The point lies outside the field, which spans 100 to 500 across and 100 to 160 down, so the
    // focus is lost and the edit ends with the text set by setText.
    down(1, {900, 600});
    frame();
    EXPECT_EQ(heard, (Strings{"ab冰火山", "Nam"}));

    // Scripts enter a whole text at once.
    EXPECT_FALSE(ui.enterText(canvas, "x"));
    // No pointer is needed: the call replaces the text and ends the edit, so the listener hears
    // it.
    EXPECT_TRUE(ui.enterText(fieldObject, "Linh"));
    frame();
    EXPECT_EQ(heard.back(), "Linh");
    // Text that is not UTF-8 never enters (a script line can hold any bytes).
    for (std::string bad : {"Li\xC3", "\xC0\xAF", "\xED\xA0\x80", "a\x80"}) EXPECT_FALSE(ui.enterText(fieldObject, bad));
    frame();
    // Refused text neither changes the field nor counts as an edit, so the last valid entry
    // remains.
    EXPECT_EQ(heard.back(), "Linh");
    EXPECT_EQ(field->text(), "Linh");
}

// The horizontal extent of the triangles drawn with `color`.
std::pair<float, float> extentOf(const DrawList& list, Color color) {
    // The bounds start inverted, so a colour that is not drawn yields lo above hi. The empty-fill
    // check relies on that value of hi.
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : list.vertices())
        if (v.color == color) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
    return {lo, hi};
}

TEST_F(UiControlsTest, FillAmountShowsTheLeftPartAndFollowsTheSlider) {
    Object& bar = image("bar", canvas, {100, 300, 400, 40});
    auto* fill = bar.getComponent<UiImage>();
    const Color red{1, 0, 0, 1};
    fill->setColor(red);
    DrawList list;
    // Each call begins the list anew, so the extent covers the current state and nothing drawn
    // earlier.
    auto drawn = [&] {
        list.begin(View{});
        ui.submit(list);
        return extentOf(list, red);
    };

    // A quarter of the 400 pixel width is 100, so the bar reaches from 100 to 200.
    fill->setFillAmount(0.25f);
    EXPECT_EQ(drawn(), (std::pair{100.0f, 200.0f}));
    // Amounts above 1 are clamped, not refused.
    fill->setFillAmount(1.5f);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    fill->setFillAmount(0);
    EXPECT_EQ(drawn().second, -1e9f);  // nothing drawn

    auto* slider = bar.addComponent<UiSlider>();
    slider->setRange(10, 20);
    slider->setFill(fill);
    // (17.5 - 10) / (20 - 10) = 0.75, which the slider passes on to its fill image.
    slider->setValue(17.5f);
    EXPECT_EQ(fill->fillAmount(), 0.75f);
    slider->setValue(99);
    EXPECT_EQ(slider->value(), 20.0f);

    // x = 200 is 100 of 400 pixels into the bar, a quarter of the way, so the value is 10 + 0.25 *
    // 10 = 12.5. The drag to x = 400 gives three quarters, 17.5.
    down(1, {200, 320});  // a press sets the value where it lands, a drag follows
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    move(1, {400, 320});
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 17.5f);
    EXPECT_EQ(drawn(), (std::pair{100.0f, 400.0f}));
}

TEST_F(UiControlsTest, LookIsStretchedOverTheRectTintedAndClippedByTheFill) {
    auto& render = runtime.addSystem(std::make_unique<RenderSystem>());
    Object& bar = image("bar", canvas, {100, 300, 400, 40});
    auto* img = bar.getComponent<UiImage>();
    img->setLook({EF_TEST_DATA_DIR "/looks/half.json"});  // white, with its upper half red
    // The tint multiplies the look's own colours, so its red part is drawn as {1, 0, 0, 0.5}, the
    // colour the scan below looks for.
    img->setColor({1, 1, 1, 0.5f});
    img->setFillAmount(0.5f);
    frame();
    const DrawList& list = render.lastFrame();
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vertex& v : list.vertices())
        if (v.color == Color{1, 0, 0, 0.5f}) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
    // The red half keeps the full width of 400 and half the height, 20 of 40: the fill amount does
    // not shrink the geometry.
    EXPECT_EQ((Rect{x0, y0, x1 - x0, y1 - y0}), (Rect{100, 300, 400, 20}));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(list.commands().empty());
    for (const DrawCommand& c : list.commands()) {
        EXPECT_TRUE(c.clipped);
        // The fill acts through the clip, 0.5 * 400 = 200 pixels wide.
        EXPECT_EQ(c.clip, (Rect{100, 300, 200, 40}));
    }
}

// Any control a pointer holds (a finger, the mouse or a shortcut's virtual
// pointer) is drawn darker until it lets go.
TEST_F(UiControlsTest, ControlsHeldByAPointerAreDrawnPressed) {
    Object& control = image("control", canvas, {100, 100, 100, 100});
    control.addComponent<PointerProbe>();
    Object& plain = image("plain", canvas, {300, 100, 100, 100});
    // Returns the colour of the first triangle whose first two vertices lie within 50 pixels of
    // the object's centre across. The two images are 100 wide with centres at 150 and 350, so
    // neither can be taken for the other.
    auto colourOf = [&](const Object& o) {
        DrawList list;
        list.begin(View{});
        ui.submit(list);
        const Vec2 centre = frameOf(o).screenRect().center();
        for (std::size_t i = 0; i + 2 < list.vertices().size(); i += 3) {
            const Vertex* v = &list.vertices()[i];
            if (std::abs(v[0].position.x - centre.x) <= 50 && std::abs(v[1].position.x - centre.x) <= 50) return v[0].color;
        }
        return Color{};
    };
    const Color white{1, 1, 1, 1}, pressed{0.65f, 0.65f, 0.65f, 1};
    EXPECT_EQ(colourOf(control), white);
    down(1, {150, 150});
    frame();
    EXPECT_EQ(colourOf(control), pressed);
    down(2, {350, 150});  // a graphic without a control only blocks
    frame();
    EXPECT_EQ(colourOf(plain), white);
    // Pointer 2 is still down on the plain image, so this shows that only the control's own
    // pointer matters.
    up(1, {150, 150});
    frame();
    EXPECT_EQ(colourOf(control), white);
    // The press names the object directly and has no position. Its id must be the one released
    // below.
    ui.pressObject(control, 100);
    frame();
    EXPECT_EQ(colourOf(control), pressed) << "a shortcut's press";
    ui.releasePointer(100);
    frame();
    EXPECT_EQ(colourOf(control), white);
}

TEST_F(UiControlsTest, DrawsInSiblingOrderWithTextFonts) {
    Object& back = image("back", canvas, {0, 0, 200, 200});
    back.getComponent<UiImage>()->setColor({0, 0, 1, 1});
    Object& label = rect("label", back, {10, 10, 180, 40});
    auto* text = label.addComponent<UiText>();
    text->setText("隐私协议");
    text->setAlignment(UiAlign::Center);
    Object& front = image("front", canvas, {0, 0, 50, 50});
    front.getComponent<UiImage>()->setColor({0, 1, 0, 1});

    DrawList list;
    list.begin(View{});
    ui.submit(list);
    ASSERT_EQ(list.texts().size(), 1u);
    const TextRun& run = list.texts()[0];
    EXPECT_EQ(list.textOf(run), "隐私协议");
    EXPECT_EQ(run.font, FontKind::Cjk);
    EXPECT_EQ(run.box, (Rect{10, 10, 180, 40}));
    EXPECT_EQ(run.hAlign, HAlign::Center);
    // The single Center alignment sets both axes of the text run.
    EXPECT_EQ(run.vAlign, VAlign::Middle);
    // Screen space; blue back, then its text, then the green front.
    std::vector<DrawCommand::Kind> kinds;
    for (const DrawCommand& c : list.commands()) {
        EXPECT_EQ(c.key.space, DrawSpace::Screen);
        kinds.push_back(c.kind);
    }
    // A parent is drawn first, then its children, then its next sibling. The front image may not
    // be joined with the back one into a single command, since the text has to come between them.
    EXPECT_EQ(kinds, (std::vector{DrawCommand::Kind::Triangles, DrawCommand::Kind::Text, DrawCommand::Kind::Triangles}));
    // The font kind follows the content and changes back once no CJK characters remain.
    text->setText("Play");
    EXPECT_EQ(text->fontKind(), FontKind::Latin);
}

}  // namespace
}  // namespace ef::test
