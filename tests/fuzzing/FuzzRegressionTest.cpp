// Inputs the fuzz targets found faults with (tests/fuzzing/inputs/<target>/), replayed through
// the same entries the targets run (fuzz/FuzzEntries.h), so a fault once found stays fixed.
// Each folder also holds a small hand-written input of the same fault where one is plain
// (a number too large for a double, as a person editing a file could type it).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzEntries.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using Entry = std::string (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* folder;  // the fuzz target's name
    Entry entry;
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.folder;
}

std::vector<fs::path> SavedInputs(const char* target) {
    const fs::path folder = fs::path(VELMORA_SOURCE_DIR) / "tests" / "fuzzing" / "inputs" / target;
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzRegression : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegression, SavedInputsAreHandledWithoutAFault) {
    const Target& target = GetParam();
    const std::vector<fs::path> inputs = SavedInputs(target.folder);
    ASSERT_FALSE(inputs.empty()) << "no saved input for " << target.folder;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        std::ifstream in(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty());
        std::string fault;
        // An exception that leaves the reader would end the game: the reader must catch it.
        EXPECT_NO_THROW(fault = target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
        EXPECT_EQ(fault, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression,
                         ::testing::Values(Target{"episode_fuzz", fuzz::EpisodeLoaderEntry},
                                           Target{"localization_fuzz", fuzz::TextTableEntry},
                                           Target{"settings_fuzz", fuzz::SettingsEntry}),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             std::string name = info.param.folder;
                             std::replace(name.begin(), name.end(), '_', '.');
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace velmora
