// Finding the content folder: the given folder, the installed one, the source tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/core/content_paths.h"
#include "engine/core/content_search.h"

namespace ef {
namespace {
namespace fs = std::filesystem;

// One row of the search table. The three Holds flags say which folders get a scenes.json; `given`
// and `developerBuild` say which paths are passed at all.
struct Case {
    const char* name;
    bool given, givenHolds, installedHolds, sourceHolds, developerBuild;
    const char* found;  // "given", "installed", "source"; empty: an error naming `looked`
    std::vector<const char*> looked;
};

class ContentSearchTest : public ::testing::TestWithParam<Case> {
protected:
    ContentSearchTest() {
        // mkdtemp writes the unique name over the X's in place, so it needs a mutable buffer that
        // outlives the call.
        std::string pattern = (fs::temp_directory_path() / "ef-content-XXXXXX").string();
        root = mkdtemp(pattern.data());
        // All four folders exist in all cases, so a miss comes from the lack of scenes.json and
        // not from a missing folder.
        for (const char* dir : {"given", "prefix/bin", "prefix/share/emberfrost", "source"})
            fs::create_directories(root / dir);
    }
    ~ContentSearchTest() override { fs::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // search runs.
    void fill(const char* dir) { std::ofstream(root / dir / "scenes.json") << "{}"; }
    fs::path place(const std::string& role) const {
        if (role == "given") return root / "given";
        if (role == "installed") return root / "prefix/share/emberfrost";
        return root / "source";
    }

    fs::path root;
};

TEST_P(ContentSearchTest, TakesTheFirstPlaceThatHoldsTheContent) {
    const Case& c = GetParam();
    if (c.givenHolds) fill("given");
    if (c.installedHolds) fill("prefix/share/emberfrost");
    if (c.sourceHolds) fill("source");
    // The installed folder is relative to the executable's: prefix/bin plus ../share/emberfrost is
    // prefix/share/emberfrost. Paths compare element by element, so a result still holding
    // "bin/.." would not equal place("installed").
    const ContentSearch search{c.given ? root / "given" : fs::path(), root / "prefix/bin", "../share/emberfrost",
                               c.developerBuild ? root / "source" : fs::path()};
    if (*c.found) {
        EXPECT_EQ(findContent(search), place(c.found));
        return;
    }
    try {
        findContent(search);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        const std::string message = e.what();
        for (const char* role : {"given", "installed", "source"}) {
            // The string_view makes the comparison one of text; two const char* would compare
            // addresses.
            const bool named = std::find(c.looked.begin(), c.looked.end(), std::string_view(role)) != c.looked.end();
            // Checks both ways: a searched place must be in the message, and a skipped one must be
            // absent.
            EXPECT_EQ(message.find(place(role).string()) != std::string::npos, named) << role << ": " << message;
        }
        EXPECT_NE(message.find("--content DIR"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ContentSearchTest,
    ::testing::Values(
        Case{"GivenFirst", true, true, true, true, true, "given", {}},
        Case{"GivenWithoutContentIsAnError", true, false, true, true, true, "", {"given"}},
        Case{"InstalledBeforeSource", false, false, true, true, true, "installed", {}},
        Case{"SourceLast", false, false, false, true, true, "source", {}},
        Case{"NoneNamesEveryPlace", false, false, false, false, true, "", {"installed", "source"}},
        Case{"ReleaseBuildsSkipTheSource", false, false, false, true, false, "", {"installed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecutableDir, IsTheFolderOfThisTest) {
    EXPECT_TRUE(fs::exists(executableDir() / "engine_core_tests"));
}

}  // namespace
}  // namespace ef
