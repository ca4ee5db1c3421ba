/*
 * Checks that the shared data is found beside the executable when a tree is installed, here a
 * small one built in a temporary folder, and in the source checkout when the program runs from the
 * build folder.
 */
#include "platform/core/InstallLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayoutTest, AnInstalledTreeIsFoundBesideItsExecutableWhereverItLies) {
    TempFolder prefix{"velmora-layout"};
    fs::create_directories(prefix.Path() / "bin");
    std::ofstream(prefix.Path() / "bin" / "velmora") << "";
    const fs::path exe = prefix.Path() / "bin" / "velmora";
    EXPECT_FALSE(InstallLayout::ShareFolderBeside(exe)) << "share/velmora without its data";

    fs::create_directories(prefix.Path() / "share" / "velmora" / "data");
    const auto share = InstallLayout::ShareFolderBeside(exe);
    ASSERT_TRUE(share);
    // Both paths are resolved first, because a temporary folder can be reached through a symbolic
    // link and the same folder then has two spellings.
    EXPECT_EQ(fs::weakly_canonical(*share),
              fs::weakly_canonical(prefix.Path() / "share" / "velmora"));
}

TEST(InstallLayoutTest, AProgramOfTheBuildFolderReadsItsCheckout) {
    // The test program runs from the build folder, which holds no installed tree.
    EXPECT_FALSE(InstallLayout::InstalledShareFolder());
    EXPECT_EQ(InstallLayout::DataFolder(), fs::path(VELMORA_SOURCE_DIR) / "data");
    EXPECT_EQ(InstallLayout::DemoPackagesFolder(),
              fs::path(VELMORA_SOURCE_DIR) / "build" / "demo-packages");
    EXPECT_EQ(InstallLayout::DemoSoundsFolder(),
              fs::path(VELMORA_SOURCE_DIR) / "build" / "demo-sounds");
}

}  // namespace
}  // namespace velmora::testing
