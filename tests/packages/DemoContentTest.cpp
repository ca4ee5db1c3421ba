// Runs the built velmora-demo-content for one episode and checks the package it makes against
// the episode's data: every clip the game asks for is there, in place, and long enough.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "platform/desktop/ZipContentPackage.h"
#include "tests/packages/TestFolder.h"

// The tests start the tool as a child process and judge it by its exit code and by what it leaves
// in the output folder. The episode's JSON supplies both the path of the package and the clip
// names looked up in it. The child is handed environ, so it runs with the test's own environment.
extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The tool is looked for next to the running test binary, so the working directory does not
// matter. An unreadable link gives an empty path, which does not exist, and the callers skip.
fs::path BuiltTool() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path() / "velmora-demo-content";
}

int RunTool(const std::vector<std::string>& arguments) {
    // argv needs writable char pointers, so it points into these copies, which must not change
    // before the spawn. The list must start with the tool's path: posix_spawn does not search
    // PATH.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    // An exit code is 0 to 255, so -1 stands apart for a child that did not start or was ended by
    // a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json Episode(const std::string& signature) {
    std::ifstream in(DataPath("episodes/" + signature + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(DemoContent, PacksEveryClipTheEpisodeNamesAsPlayableVideo) {
    const fs::path tool = BuiltTool();
    if (!fs::exists(tool)) GTEST_SKIP() << "velmora-demo-content is not built beside the tests";
    TestFolder out;
    ASSERT_EQ(RunTool({tool.string(), "--out", out.Path().string(), "--episode", "MirelEp1",
                       "--jobs", "4"}),
              0);

    nlohmann::json episode = Episode("MirelEp1");
    std::string packagePath = episode["bundleDownloadUrl"].get<std::string>();
    // Joining a path that starts with a slash would drop the output folder: out / "/a/b" is
    // "/a/b".
    if (packagePath.starts_with('/')) packagePath.erase(0, 1);
    auto opened = ZipContentPackage::Open(out.Path() / packagePath, HashCheck::Verify);
    ASSERT_TRUE(opened) << opened.Error();
    const ZipContentPackage& package = *opened.Value();
    EXPECT_FALSE(fs::exists(out.Path() / ".clips"));  // the rendered clips are not kept

    for (const auto& name : episode["videosPaths"]) {
        std::optional<PackageClip> clip = package.FindClip(name.get<std::string>());
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->entry->duration, 15.0) << name;
        // An MP4 file: its first box is "ftyp".
        ASSERT_GT(clip->bytes.size, 8u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(clip->bytes.data) + 4, 4), "ftyp");
    }
    for (const auto& name : episode["loopVideosPaths"]) {
        EXPECT_TRUE(package.FindClip(name.get<std::string>())) << name;
    }
    for (const char* name : {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"}) {
        EXPECT_TRUE(package.FindClip(name)) << name;
    }
}

TEST(DemoContent, RefusesUnknownEpisodesAndOptions) {
    const fs::path tool = BuiltTool();
    if (!fs::exists(tool)) GTEST_SKIP() << "velmora-demo-content is not built beside the tests";
    TestFolder out;
    // The exact code matters: a tool that failed to start or crashed would give -1, not 2.
    EXPECT_EQ(RunTool({tool.string(), "--out", out.Path().string(), "--episode", "../x"}), 2);
    EXPECT_EQ(RunTool({tool.string(), "--no-such-option"}), 2);
    EXPECT_TRUE(fs::is_empty(out.Path()));
}

}  // namespace
}  // namespace velmora
