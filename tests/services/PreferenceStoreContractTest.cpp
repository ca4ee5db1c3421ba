// The contract every preference store keeps, run against each backend.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "services/TempDir.h"

namespace velmora {
namespace {

using services_test::TempDir;

// Each backend offers Store(), the one call the fixture needs; a new backend must have it and be
// default constructible.
class MemoryBackend {
public:
    PreferenceStore& Store() { return store; }

private:
    MemoryPreferenceStore store;
};

class SqliteBackend {
public:
    SqliteBackend() {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(dir / "prefs.db");
        // ASSERT_TRUE returns from the function it is in, which a constructor does not allow, so a
        // failed open is recorded with EXPECT_TRUE.
        EXPECT_TRUE(opened.store) << opened.store.Error();
        store = std::move(opened.store).Value();
    }
    PreferenceStore& Store() { return *store; }

private:
    // Members are destroyed in reverse order, so the store goes before the folder its database
    // lies in. Keep dir declared first.
    TempDir dir;
    std::unique_ptr<SqlitePreferenceStore> store;
};

template <class Backend>
class PreferenceStoreContractTest : public ::testing::Test {
protected:
    Backend backend;
    // Bound to the backend above it, so the two must stay in this order. googletest builds a new
    // fixture for each test, so each starts with its own backend.
    PreferenceStore& storeUnderTest = backend.Store();
};

struct BackendNames {
    template <class Backend>
    static std::string GetName(int) {
        // Every type but MemoryBackend is named Sqlite, so a third backend needs its own branch
        // here.
        return std::is_same_v<Backend, MemoryBackend> ? "Memory" : "Sqlite";
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferenceStoreContractTest, Backends, BackendNames);

TYPED_TEST(PreferenceStoreContractTest, MissingKeyReadsAsZeroAndEmptyAndIsNotCreatedByReading) {
    // The fixture is a template base, so its members are found only through this->.
    PreferenceStore& store = this->storeUnderTest;
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetString("Coins"), "");
    // Checked after both reads, so a getter that stored its default would be caught.
    EXPECT_FALSE(store.HasKey("Coins"));
}

TYPED_TEST(PreferenceStoreContractTest, IntegerOverwritesKeepOnlyTheLastValue) {
    PreferenceStore& store = this->storeUnderTest;
    // The values overwrite one another under one key, and include zero, which must still count as
    // present, and both ends of the 32-bit range.
    for (std::int32_t value : {1, 0, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max(), 100}) {
        ASSERT_TRUE(store.SetInt("Coins", value));
        EXPECT_EQ(store.GetInt("Coins"), value);
        EXPECT_TRUE(store.HasKey("Coins"));
    }
}

TYPED_TEST(PreferenceStoreContractTest, TextsComeBackByteForByte) {
    PreferenceStore& store = this->storeUnderTest;
    // These try what a text layer might change: an empty text, Cyrillic and a four-byte UTF-8
    // character, SQL quoting, a zero byte and a long value. The length 12 counts 6 letters, the
    // zero byte and 5 letters; without it the string would stop at "before".
    const std::string texts[] = {
        "7:0|0|0|0|0|0|1",
        "",
        "Ep1:57/100|Ep1:100/100",
        "Русский язык",
        "smile \xF0\x9F\x99\x82 done",
        "'; DROP TABLE preferences; --",
        std::string("before\0after", 12),
        std::string(200000, 'x'),
    };
    for (const std::string& text : texts) {
        // Only the first 40 bytes go into the trace, so a failure on the long text does not flood
        // it.
        SCOPED_TRACE(text.substr(0, 40));
        ASSERT_TRUE(store.SetString("Statistic", text));
        EXPECT_EQ(store.GetString("Statistic"), text);
        EXPECT_TRUE(store.HasKey("Statistic"));
    }
}

TYPED_TEST(PreferenceStoreContractTest, IntegersAndTextsShareOneNamespace) {
    PreferenceStore& store = this->storeUnderTest;
    ASSERT_TRUE(store.SetInt("Lang", 5));
    // Writing the other kind replaces the value under the key, so after this Lang holds only the
    // text, and GetInt gives the same 0 as for a missing key.
    ASSERT_TRUE(store.SetString("Lang", "12"));
    EXPECT_EQ(store.GetString("Lang"), "12");
    EXPECT_EQ(store.GetInt("Lang"), 0) << "a text that looks like a number is still a text";
    EXPECT_TRUE(store.HasKey("Lang"));

    ASSERT_TRUE(store.SetInt("Lang", 7));
    EXPECT_EQ(store.GetInt("Lang"), 7);
    EXPECT_EQ(store.GetString("Lang"), "") << "an integer does not read as text";
}

TYPED_TEST(PreferenceStoreContractTest, KeysMatchExactly) {
    PreferenceStore& store = this->storeUnderTest;
    // Keys differing only in case, in ASCII or by one character at the end are separate, so the
    // first two writes must not overwrite each other.
    ASSERT_TRUE(store.SetInt("MirelEp1/0", 1));
    ASSERT_TRUE(store.SetInt("mirelep1/0", 2));
    ASSERT_TRUE(store.SetInt("Язык", 3));
    EXPECT_EQ(store.GetInt("MirelEp1/0"), 1);
    EXPECT_EQ(store.GetInt("mirelep1/0"), 2);
    EXPECT_EQ(store.GetInt("Язык"), 3);
    EXPECT_FALSE(store.HasKey("MirelEp1/00"));
    EXPECT_FALSE(store.HasKey("MirelEp1/"));
    EXPECT_FALSE(store.HasKey("MirelEp1/0 "));
}

TYPED_TEST(PreferenceStoreContractTest, EmptyKeyIsAnOrdinaryKey) {
    PreferenceStore& store = this->storeUnderTest;
    // A default string_view has no data pointer at all; it must name the same key as "".
    ASSERT_TRUE(store.SetInt(std::string_view(), 3));
    EXPECT_TRUE(store.HasKey(""));
    EXPECT_EQ(store.GetInt(""), 3);
    // A single space is not trimmed down to the empty key.
    EXPECT_FALSE(store.HasKey(" "));
    ASSERT_TRUE(store.SetString("", "empty"));
    EXPECT_EQ(store.GetString(std::string_view()), "empty");
}

TYPED_TEST(PreferenceStoreContractTest, DeleteAllRemovesEveryKeyAndTheStoreStaysUsable) {
    PreferenceStore& store = this->storeUnderTest;
    ASSERT_TRUE(store.SetInt("Coins", 15));
    ASSERT_TRUE(store.SetString("MirelEp1Photos", "7:0|0|0|0|0|0|1"));
    // The empty key is included so that clearing has to reach it as well.
    ASSERT_TRUE(store.SetInt("", 1));

    ASSERT_TRUE(store.DeleteAll());
    for (std::string_view key : {"Coins", "MirelEp1Photos", ""}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetString("MirelEp1Photos"), "");

    // Writing again shows that the store still works after being cleared; the first DeleteAll
    // below then removes this key, and the second runs on an empty store.
    ASSERT_TRUE(store.SetInt("Coins", 4));
    EXPECT_EQ(store.GetInt("Coins"), 4);
    EXPECT_TRUE(store.DeleteAll()) << "deleting an empty store is no failure";
    EXPECT_TRUE(store.DeleteAll());
}

TYPED_TEST(PreferenceStoreContractTest, WritingOneKeyLeavesTheOthers) {
    PreferenceStore& store = this->storeUnderTest;
    ASSERT_TRUE(store.SetInt("Coins", 10));
    ASSERT_TRUE(store.SetString("Lang", "1"));
    // Coins goes from 10 to 11 while Lang stays "1", then Lang changes while Coins stays 11, so
    // overwriting is checked in both directions and for both kinds of value.
    ASSERT_TRUE(store.SetInt("Coins", 11));
    EXPECT_EQ(store.GetString("Lang"), "1");
    ASSERT_TRUE(store.SetString("Lang", "0"));
    EXPECT_EQ(store.GetInt("Coins"), 11);
}

}  // namespace
}  // namespace velmora
