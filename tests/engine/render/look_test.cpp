/*
 * Checks how look JSON turns into shapes, colours and frames, how bad input is reported, and what
 * a library hands out when a file fails. Look::parse takes parsed JSON and a file name for its
 * messages, and throws LookError on bad content. LookLibrary::get logs the failure instead and
 * returns a shared placeholder, so drawing can go on. The library tests set the process-wide
 * content root first, because look paths are relative to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/look_library.h"

namespace ef {
namespace {

// Wraps a shapes array in the smallest valid header. The extra text is pasted straight after the
// version, so it has to begin with a comma, as in , "size": [0, 1].
Look parse(const std::string& shapes, const std::string& extra = "") {
    return Look::parse(nlohmann::json::parse(R"({"format": "look", "version": 1)" + extra +
                                             R"(, "shapes": )" + shapes + "}"),
                       "looks/test.json");
}

TEST(LookTest, ReadsShapesPaletteAndFrames) {
    Look look = Look::parse(nlohmann::json::parse(R"({
        "format": "look", "version": 1, "size": [2, 3],
        "palette": {"skin": "#ff8000"},
        "shapes": [
            {"type": "roundedRect", "center": [0, 0.5], "size": [2, 2], "radius": 0.3,
             "fill": {"from": "$skin", "to": "#f00", "direction": "up"}, "outline": {"color": [0, 0, 0, 0.5], "width": 0.05}},
            {"type": "arc", "radius": 0.2, "start": 200, "end": 340, "width": 0.04, "color": "#00000080"}],
        "frames": {"open": [{"type": "circle", "radius": 0.1, "fill": "#fff"}]}})"),
                            "looks/x.json");
    EXPECT_EQ(look.size(), (Vec2{2, 3}));
    ASSERT_EQ(look.base().size(), 2u);
    const LookShape& body = look.base()[0];
    EXPECT_EQ(body.kind, LookShape::Kind::RoundedRect);
    EXPECT_TRUE(body.fill.gradient);
    EXPECT_EQ(body.fill.direction, LookPaint::Direction::Up);
    // "$skin" is looked up in the palette: #ff8000 has green 0x80, which is 128 of 255.
    EXPECT_NEAR(body.fill.ramp.start.g, 128.0f / 255, 1e-6f);
    // The short form doubles each digit, so #f00 equals #ff0000, and a colour without an alpha
    // part is opaque.
    EXPECT_EQ(body.fill.ramp.end, (Color{1, 0, 0, 1}));
    EXPECT_EQ(body.stroke, (Color{0, 0, 0, 0.5f}));
    // An arc has no fill; its "color" lands in the stroke, and the fourth pair of digits, 0x80, is
    // the alpha.
    EXPECT_NEAR(look.base()[1].stroke.a, 128.0f / 255, 1e-6f);
    EXPECT_TRUE(look.hasFrame("open"));
    EXPECT_FALSE(look.hasFrame(""));  // no "default" frame

    DrawList list;
    list.begin({});
    // Drawing a named frame needs a list that was begun; the check below asks just that something
    // was added.
    look.draw(list, {}, "open");
    EXPECT_FALSE(list.empty());
}

TEST(LookTest, BadFilesNameTheFileAndThePlace) {
    struct Case {
        std::string shapes, extra, message;
    };
    // Messages read file, place, problem, with the place as a path from the root and indexes
    // counted from 0. A problem with a value names its key, as in shapes[0].radius, while a
    // missing or unknown key names the shape around it. The last case also has no shapes, yet the
    // size is what gets reported, so the size is checked first.
    const std::vector<Case> cases = {
        {R"([{"type": "hexagon"}])", "", "looks/test.json: shapes[0].type: unknown shape type \"hexagon\""},
        {R"([{"type": "rect", "fill": "#fff"}])", "", "looks/test.json: shapes[0]: missing \"size\""},
        {R"([{"type": "circle", "radius": -1, "fill": "#fff"}])", "", "looks/test.json: shapes[0].radius: must be greater than 0"},
        {R"([{"type": "circle", "radius": 1}])", "", "looks/test.json: shapes[0]: needs a \"fill\" or an \"outline\""},
        {R"([{"type": "circle", "radius": 1, "fill": "#12345"}])", "", "looks/test.json: shapes[0].fill: bad colour \"#12345\""},
        {R"([{"type": "circle", "radius": 1, "fill": "$nope"}])", "", "looks/test.json: shapes[0].fill: unknown palette colour \"$nope\""},
        {R"([{"type": "circle", "radius": "big", "fill": "#fff"}])", "", "looks/test.json: shapes[0].radius: expected a number, got string"},
        {R"([{"type": "circle", "radius": 1, "fill": "#fff", "colour": 1}])", "", "looks/test.json: shapes[0]: unknown key \"colour\""},
        {R"([{"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#fff"}])", "", "looks/test.json: shapes[0].points: needs at least 3 points"},
        {R"([{"type": "rect", "size": [1, 1], "fill": {"from": "#fff", "to": "#000", "direction": "sideways"}}])", "",
         "looks/test.json: shapes[0].fill.direction: unknown direction \"sideways\""},
        {R"([])", "", "looks/test.json: a look needs \"shapes\" or \"frames\""},
        {R"([])", R"(, "size": [0, 1])", "looks/test.json: size: must be greater than 0"},
    };
    for (const Case& c : cases) {
        // A plain try is used because the text of the error matters, not just its type. An
        // accepted input is recorded as a failure and the loop goes on to the next case.
        try {
            parse(c.shapes, c.extra);
            ADD_FAILURE() << "accepted " << c.shapes;
        } catch (const LookError& e) {
            // Compares the beginning only, so a message may carry further detail after the
            // expected part.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
        }
    }
    EXPECT_THROW(Look::parse(nlohmann::json::parse(R"({"format": "look", "version": 2, "shapes": []})"), "a.json"),
                 LookError);
}

TEST(LookTest, LibraryReportsAFailedLookOnceAndDrawsThePlaceholder) {
    ContentPaths::setRoot(EF_TEST_DATA_DIR);
    LookLibrary library;
    // Installed before the first request, so the one expected error cannot be missed.
    log::Capture capture;
    const Look& missing = library.get("looks/missing.json");
    // The failure is remembered: a second request must not log again, or a look drawn in every
    // frame would flood the log.
    library.get("looks/missing.json");
    // Compares addresses, because the library returns the shared placeholder itself and not an
    // equal look.
    EXPECT_EQ(&missing, &LookLibrary::placeholder());
    EXPECT_TRUE(library.failed("looks/missing.json"));
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, log::Level::Error);
    EXPECT_NE(lines[0].message.find("looks/missing.json: cannot open"), std::string::npos) << lines[0].message;

    EXPECT_FALSE(library.failed("looks/square.json"));
    // One failed path does not affect others: the same library still loads this look.
    EXPECT_NE(&library.get("looks/square.json"), &LookLibrary::placeholder());
}

// Every shipped look loads.
TEST(LookTest, ContentLooksLoad) {
    // Other tests point the process-wide root at the test data, so it is set again here before
    // load() resolves its relative paths.
    ContentPaths::setRoot(EF_CONTENT_DIR);
    int count = 0;
    // The iterator does not descend into subfolders; it covers the files directly in looks.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(EF_CONTENT_DIR) + "/looks")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = "looks/" + entry.path().filename().string();
        // Calls load() rather than get(), since get() would hide a bad file behind the
        // placeholder.
        EXPECT_NO_THROW(LookLibrary::load(path)) << path;
        ++count;
    }
    // Without this, a folder with no looks would pass with nothing checked.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ef
