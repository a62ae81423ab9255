// The level's own records: best time and fewest deaths by scene name.
#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/pref_store.h"
#include "game/core/level_records.h"

namespace ef::game::records {
namespace {

// The constructor body runs once store exists and the destructor body runs before store is
// destroyed, so the process-wide pointer never outlives the store it names. Each test starts with
// its own store.
class LevelRecordsTest : public ::testing::Test {
protected:
    LevelRecordsTest() { PrefStore::setCurrent(&store); }
    ~LevelRecordsTest() override { PrefStore::setCurrent(nullptr); }
    PrefStore store;
};

TEST_F(LevelRecordsTest, EachRecordKeepsItsBestOverTheWonAttempts) {
    struct Step {
        int ms, deaths;
        int bestMs, fewestDeaths;
        bool newBestTime;
    };
    // The rows run in order and build on each other: row three beats 30000 with 25000 but keeps
    // the 0 deaths that row two set.
    const Step steps[] = {
        {30000, 2, 30000, 2, true},   // the first win sets both
        {35000, 0, 30000, 0, false},  // slower but with fewer deaths
        {25000, 1, 25000, 0, true},   // faster, more deaths: each record on its own
        {25000, 0, 25000, 0, false},  // equal is no new best
    };
    EXPECT_FALSE(recordOf("easy-01").won());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        const Attempt a = recordWin("easy-01", s.ms, s.deaths);
        EXPECT_EQ(a.record.bestMs, s.bestMs);
        EXPECT_EQ(a.record.fewestDeaths, s.fewestDeaths);
        EXPECT_EQ(a.newBestTime, s.newBestTime);
        EXPECT_TRUE(a.saved);
        EXPECT_EQ(recordOf("easy-01").bestMs, s.bestMs) << "kept in the store";
    }
    // Reading the raw keys pins their format, with the scene name in the middle. The default of -1
    // tells a missing key from a true record of 0 deaths.
    EXPECT_EQ(store.getInt("best.easy-01.timeMs", -1), 25000);
    EXPECT_EQ(store.getInt("best.easy-01.deaths", -1), 0);
    EXPECT_FALSE(recordOf("easy-02").won()) << "by scene name";
    for (const char* key : {"saveEasyModeScence", "saveNormalModeScence"}) EXPECT_FALSE(store.hasKey(key));
}

TEST_F(LevelRecordsTest, TimesAreWholeMillisecondsTheStoreCanHold) {
    // 18.2334 s is 18233.4 ms, and the fraction goes. 1e12 s would be 1e15 ms, too large for an
    // int, so it stops at the maximum.
    EXPECT_EQ(toMilliseconds(18.2334), 18233);
    EXPECT_EQ(toMilliseconds(0.0004), 0);
    EXPECT_EQ(toMilliseconds(-1), 0);
    EXPECT_EQ(toMilliseconds(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(formatTime(0), "0:00.0");
    EXPECT_EQ(formatTime(18299), "0:18.2") << "tenths are cut, so a shown best is never better than it was";
    EXPECT_EQ(formatTime(61050), "1:01.0");
    // Minutes run on past 59 instead of turning into hours.
    EXPECT_EQ(formatTime(3600000), "60:00.0");
}

}  // namespace
}  // namespace ef::game::records
