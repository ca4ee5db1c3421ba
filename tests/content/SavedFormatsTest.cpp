// The text formats kept in the store: the photo record and the level key. Both readers take
// any text, damaged or edited by hand, and either give back exactly what was written or refuse.

#include <gtest/gtest.h>

#include <string>

#include "content/episodes/LevelKey.h"
#include "content/episodes/PhotoRecord.h"

namespace velmora {
namespace {

TEST(PhotoRecordTest, WellFormedRecordsRoundTrip) {
    for (const char* text :
         {"7:0|0|0|0|0|0|1", "1:1", "3:1|1|1", "0:", "12:0|1|0|1|0|1|0|1|0|1|0|1"}) {
        const std::optional<PhotoRecord> record = PhotoRecord::Parse(text);
        ASSERT_TRUE(record) << text;
        EXPECT_EQ(record->Format(), text);
    }
    EXPECT_EQ(PhotoRecord::Locked(3).Format(), "3:0|0|0");
    EXPECT_EQ(PhotoRecord::Locked(0).Format(), "0:");
}

TEST(PhotoRecordTest, UnlockChangesOnlyALockedPhotoInside) {
    PhotoRecord record = *PhotoRecord::Parse("7:0|0|0|0|0|0|1");
    EXPECT_TRUE(record.Unlock(0));
    EXPECT_EQ(record.Format(), "7:1|0|0|0|0|0|1");
    EXPECT_FALSE(record.Unlock(0)) << "already open";
    EXPECT_FALSE(record.Unlock(6)) << "open by default";
    EXPECT_FALSE(record.Unlock(7)) << "outside the record";
    EXPECT_EQ(record.Format(), "7:1|0|0|0|0|0|1");
    EXPECT_TRUE(record.IsUnlocked(6));
    EXPECT_FALSE(record.IsUnlocked(1));
    EXPECT_FALSE(record.IsUnlocked(99));
}

TEST(PhotoRecordTest, DamagedRecordsAreRefused) {
    const char* damaged[] = {
        "",                        // empty
        "7",                       // no ":"
        "0|0|0|0|0|0|1",           // no count
        ":0|0",                    // empty count
        "7:0|0|0|0|0|0",           // fewer flags than the count
        "7:0|0|0|0|0|0|1|0",       // more flags than the count
        "7:0|0|0|0|0|0|1|",        // trailing separator
        "|7:0|0|0|0|0|0|1",        // leading separator
        "3:0|2|0",                 // a flag other than 0 or 1
        "3:0,0,0",                 // wrong separator
        "3:00|0",                  // a flag of two characters
        "3:0||0",                  // an empty flag
        "-3:0|0|0",                // negative count
        "+3:0|0|0",                // signed count
        " 3:0|0|0",                // leading space
        "03:0|0|0",                // leading zero
        "3.0:0|0|0",               // not a whole number
        "99999999999999999999:0",  // count out of range
        "4000000000:0|1",          // huge count without the flags
        "0:0",                     // flags after a zero count
        "3:0|0|0:1",               // a second ":"
        "3:0|0|\n0",               // a line break
    };
    for (const char* text : damaged) {
        EXPECT_FALSE(PhotoRecord::Parse(text)) << '"' << text << '"';
    }
    EXPECT_FALSE(PhotoRecord::Parse(std::string("2:0|\0", 5))) << "an embedded NUL";
}

TEST(LevelKeyTest, KeysRoundTrip) {
    EXPECT_EQ(LevelKey::Make("MirelEp1", 3), "MirelEp1/3");
    EXPECT_EQ(LevelKey::Make("", 0), "/0");
    struct Case {
        const char* signature;
        int level;
    };
    for (const Case& c : {Case{"MirelEp1", 0}, Case{"ZanneEp2", 10}, Case{"SorelEp3", 9},
                          Case{"", 4}, Case{"a/b", 2}}) {
        const std::string key = LevelKey::Make(c.signature, c.level);
        const std::optional<LevelKey> parsed = LevelKey::Parse(key);
        ASSERT_TRUE(parsed) << key;
        EXPECT_EQ(parsed->signature, c.signature);
        EXPECT_EQ(parsed->level, c.level);
    }
}

TEST(LevelKeyTest, DamagedKeysAreRefused) {
    for (const char* key : {"", "MirelEp1", "MirelEp1/", "MirelEp1/-1", "MirelEp1/+1",
                            "MirelEp1/03", "MirelEp1/1a", "MirelEp1/ 1", "MirelEp1/1.0",
                            "MirelEp1/99999999999", "MirelEp1Valid", "MirelEp1Photos"}) {
        EXPECT_FALSE(LevelKey::Parse(key)) << '"' << key << '"';
    }
}

}  // namespace
}  // namespace velmora
