// The facade: calls reach the installed store, and with none installed an in-memory one.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"

namespace velmora {
namespace {

// Each test starts on a fresh default store and gives the suite's store back afterwards.
class PreferencesTest : public ::testing::Test {
protected:
    // Install hands over ownership of the store that was in place, so the returned pointer has to
    // be kept here or that store would be destroyed.
    void SetUp() override { saved = Preferences::Install(nullptr); }
    void TearDown() override { Preferences::Install(std::move(saved)); }

    std::unique_ptr<PreferenceStore> saved;
};

TEST_F(PreferencesTest, WorksWithoutAnInstalledStore) {
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&Preferences::Store()), nullptr);
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    // A missing name reads as 0 or as empty text, so HasKey is what tells it from a stored 0.
    EXPECT_EQ(Preferences::GetInt("Coins"), 0);
    EXPECT_EQ(Preferences::GetString("Lang"), "");

    EXPECT_TRUE(Preferences::SetInt("Coins", 5));
    EXPECT_TRUE(Preferences::SetString("Lang", "1"));
    EXPECT_EQ(Preferences::GetInt("Coins"), 5);
    EXPECT_EQ(Preferences::GetString("Lang"), "1");
    EXPECT_TRUE(Preferences::HasKey("Coins"));

    EXPECT_TRUE(Preferences::DeleteAll());
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_FALSE(Preferences::HasKey("Lang"));
}

TEST_F(PreferencesTest, CallsGoToTheInstalledStoreAndInstallHandsBackTheOldOne) {
    // This goes to the default store before the swap, so "Coins" marks the old store and "Lang"
    // the new one in the checks below.
    Preferences::SetInt("Coins", 1);

    auto installed = std::make_unique<MemoryPreferenceStore>();
    installed->SetString("Lang", "0");
    // Taken before the move, which leaves the unique_ptr null; it stays valid while that store is
    // installed.
    PreferenceStore* installedStore = installed.get();
    std::unique_ptr<PreferenceStore> previous = Preferences::Install(std::move(installed));

    EXPECT_EQ(&Preferences::Store(), installedStore);
    EXPECT_EQ(Preferences::GetString("Lang"), "0");
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    // Written through the facade and read from the store itself, so the value must have landed in
    // that very object.
    Preferences::SetInt("AdsReward", 1);
    EXPECT_EQ(installedStore->GetInt("AdsReward"), 1);

    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->GetInt("Coins"), 1) << "the default store in use is the one handed back";
    EXPECT_FALSE(previous->HasKey("AdsReward"));
}

TEST_F(PreferencesTest, InstallingNothingStartsAFreshInMemoryStore) {
    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    Preferences::SetInt("Coins", 7);
    // Holding the old store keeps its object alive, so the new one cannot get the same address and
    // the last comparison means something.
    std::unique_ptr<PreferenceStore> previous = Preferences::Install(nullptr);

    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->GetInt("Coins"), 7);
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_NE(&Preferences::Store(), previous.get());
}

}  // namespace
}  // namespace velmora
