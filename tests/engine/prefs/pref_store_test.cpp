// The preference store: values, saving, first start and damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/prefs/data_dir.h"
#include "engine/prefs/pref_store.h"

namespace ef {
namespace {
namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, so files() lists just what that test and its
// stores created. The destructor removes the whole tree, including a folder that a test put in
// place of the file.
class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() {
        std::string pattern = (fs::temp_directory_path() / "ef-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters inside pattern and creates the folder, which is why it
        // needs a writable buffer. The path copies the result before pattern goes out of scope.
        dir = mkdtemp(pattern.data());
        file = dir / "prefs.json";
    }
    ~PrefStoreTest() override { fs::remove_all(dir); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // store opened next reads the complete text.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<fs::path> files() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        return out;
    }
    // Tells whether the file was replaced, even by one with equal bytes; 0 means that it could not
    // be examined.
    ino_t inode() {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefStoreTest, KeepsIntegersAndStringsAcrossRuns) {
    {
        // The inner scope ends this store before the file is opened again, so the later reads can
        // succeed only through the disk.
        PrefStore store(file);
        EXPECT_FALSE(store.hasKey("saveEasyModeScence"));  // a first start
        EXPECT_EQ(store.getInt("saveEasyModeScence"), 0);
        store.setInt("saveEasyModeScence", 21);
        store.setInt("min", INT32_MIN);
        store.setString("PlayerName", "Tuyết 雪");
        store.setInt("gone", 1);
        store.deleteKey("gone");
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(files(), std::vector<fs::path>{"prefs.json"});  // no temporary left behind
    // Keys come out in byte order, not in the order they were set: capital "P" sorts before "m"
    // and "s". Text stays as plain UTF-8 without escapes, and the deleted key leaves no trace.
    EXPECT_EQ(read(file), "{\n  \"PlayerName\": \"Tuyết 雪\",\n  \"min\": -2147483648,\n  \"saveEasyModeScence\": 21\n}\n");
    PrefStore again(file);
    EXPECT_EQ(again.getInt("saveEasyModeScence"), 21);
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
    EXPECT_EQ(again.getString("PlayerName"), "Tuyết 雪");
    EXPECT_FALSE(again.hasKey("gone"));
    // The other type reads as absent.
    EXPECT_EQ(again.getInt("PlayerName", -1), -1);
    EXPECT_EQ(again.getString("min", "none"), "none");
}

// A value the file cannot hold is refused: the store keeps the old value and saving never aborts.
TEST_F(PrefStoreTest, TextThatIsNotUtf8IsRefusedAndTheFileKept) {
    PrefStore store(file);
    store.setString("PlayerName", "Linh");
    ASSERT_TRUE(store.save());
    const std::string before = read(file);
    // 0xC3 announces a two-byte character, but the string ends there. 0xFF, used in the key below,
    // occurs nowhere in UTF-8, so keys are checked as well as values.
    store.setString("PlayerName", "Li\xC3");
    store.setString("new\xFF", "x");
    EXPECT_EQ(store.getString("PlayerName"), "Linh");
    EXPECT_FALSE(store.hasKey("new\xFF"));
    // Refused values leave nothing to write, so this counts as a success and the file keeps its
    // bytes.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(read(file), before);
}

TEST_F(PrefStoreTest, SavingWithoutChangesWritesNothing) {
    PrefStore store(file);
    store.setInt("itemSkip", 3);
    ASSERT_TRUE(store.save());
    const ino_t written = inode();
    store.setInt("itemSkip", 3);  // the same value again
    store.deleteKey("absent");
    // Setting an equal value and deleting an absent key both leave the store unchanged, and save()
    // then has no reason to touch the disk.
    EXPECT_FALSE(store.changed());
    EXPECT_TRUE(store.save());
    EXPECT_EQ(inode(), written);  // a write renames a new file over the old one
    store.setInt("itemSkip", 2);
    EXPECT_TRUE(store.save());
    EXPECT_NE(inode(), written);

    PrefStore fresh(dir / "never.json");
    // A store that was never changed reports success without creating its file.
    EXPECT_TRUE(fresh.save());
    EXPECT_FALSE(fs::exists(dir / "never.json"));
}

TEST_F(PrefStoreTest, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty) {
    // The cases are cut-off JSON, an empty file, a root that is no object, and values that are
    // neither a string nor a 32-bit integer. 2147483648 is one above the largest int and
    // -2147483649 one below the smallest. The last text is valid JSON, but its 8 bytes plus
    // kFileLimit spaces exceed the size limit.
    const std::vector<std::string> damaged{"{\"a\": 1", "", "[1, 2]", "{\"a\": 1.5}", "{\"a\": true}", "{\"a\": null}",
                                           "{\"a\": 2147483648}", "{\"a\": -2147483649}", "{\"a\": {\"b\": 1}}",
                                           "{\"a\": 1}" + std::string(PrefStore::kFileLimit, ' ')};
    for (const std::string& text : damaged) {
        write(text);
        // Must exist before the store, because the warning is logged while the constructor reads
        // the file.
        log::Capture capture;
        PrefStore store(file);
        EXPECT_FALSE(store.hasKey("a")) << text;
        EXPECT_FALSE(fs::exists(file)) << text;
        fs::path aside;
        for (const auto& f : files())
            if (f.string().rfind("prefs.json.corrupt-", 0) == 0) aside = dir / f;
        ASSERT_FALSE(aside.empty()) << text;
        EXPECT_EQ(read(aside), text);  // kept byte for byte
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        const std::string& line = lines[0].message;
        EXPECT_EQ(lines[0].level, log::Level::Warning);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        // The store stays usable after the damage: saving creates a new file at the old path,
        // which the next round overwrites.
        store.setInt("b", 1);
        EXPECT_TRUE(store.save());
        // Without this, the search in the next round could pick up the file kept by this one.
        fs::remove(aside);
    }
}

TEST_F(PrefStoreTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirst) {
    write("x");
    PrefStore first(file);
    // The first store has moved its file away, so this creates a new one. If both were moved to
    // the same name, "y" would replace "x" and just one entry would remain.
    write("y");
    PrefStore second(file);
    std::vector<std::string> kept;
    for (const auto& f : files()) kept.push_back(read(dir / f));
    // A directory iterator has no defined order, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
}

TEST_F(PrefStoreTest, AnUnreadableFileIsMovedAsideToo) {
    // Opening a folder as a file gives no text, yet it can be renamed like a file, which frees the
    // path for the save below.
    fs::create_directory(file);  // not a file at all
    PrefStore store(file);
    EXPECT_FALSE(fs::exists(file));
    store.setInt("a", 1);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(PrefStoreTest, AFailedSaveIsReportedAndKeepsTheChanges) {
    // A regular file in the place of the parent folder makes the save fail for every user, whereas
    // removed permissions would not stop root.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    PrefStore store(dir / "blocker" / "prefs.json");
    store.setInt("a", 1);
    log::Capture capture;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, log::Level::Error);
    // The change is still pending, so a later save can try again.
    EXPECT_TRUE(store.changed());
}

TEST_F(PrefStoreTest, ProcessWideStoresAreSetByTheApplication) {
    PrefStore prefs(file);
    PrefStore settings(dir / "settings.json");
    PrefStore::setCurrent(&prefs);
    PrefStore::setSettings(&settings);
    PrefStore::current().setInt("rateOpenMap", 1);
    PrefStore::settings().setString("server", "127.0.0.1:5055");
    EXPECT_TRUE(PrefStore::current().save());
    EXPECT_TRUE(PrefStore::settings().save());
    // Both stores are locals of this test. The process-wide pointers must be cleared before they
    // go out of scope, or later callers would reach destroyed objects.
    PrefStore::setCurrent(nullptr);
    PrefStore::setSettings(nullptr);
    EXPECT_FALSE(PrefStore::current().hasKey("rateOpenMap"));  // unset: memory only
    EXPECT_EQ(PrefStore(dir / "settings.json").getString("server"), "127.0.0.1:5055");
    EXPECT_EQ(PrefStore(file).getInt("rateOpenMap"), 1);
}

TEST(DataDir, FollowsXdgDataHomeElseHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because setenv and unsetenv may invalidate the pointers that getenv
    // returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/p", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(defaultDataDir(), fs::path("/data/emberfrost"));
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(defaultDataDir(), fs::path("/home/p/.local/share/emberfrost"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultDataDir(), fs::path("/home/p/.local/share/emberfrost"));
    unsetenv("HOME");
    EXPECT_THROW(defaultDataDir(), std::runtime_error);
    // Both variables are unset at this point, so one that was missing before the test simply stays
    // missing.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace ef
