/*
 * Checks that ReadWholeFile returns a file's exact bytes, and that a missing file or a folder
 * gives a failed result, with the error placed at the name the caller passed or else at the path.
 */
#include "platform/core/WholeFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

TEST(WholeFile, ReadsEveryByteIncludingZerosAndTheLastLineWithoutItsBreak) {
    TempFolder folder;
    const std::string path = (folder.Path() / "data.bin").string();
    // The length of 13 is needed: built from the literal alone, the string would stop at the zero
    // byte after "one".
    const std::string bytes("one\0two\nthree", 13);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read.
    std::ofstream(path, std::ios::binary) << bytes;

    Result<std::string> read = ReadWholeFile(path);
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value(), bytes);
}

TEST(WholeFile, AFileThatCannotBeOpenedFailsAtTheNameTheReaderShows) {
    TempFolder folder;
    const std::string missing = (folder.Path() / "scenes/none.json").string();

    Result<std::string> byPath = ReadWholeFile(missing);
    ASSERT_FALSE(byPath.Ok());
    EXPECT_EQ(byPath.Error(), missing + ": cannot be read");
    EXPECT_EQ(byPath.Problem().Place(), missing);

    Result<std::string> byName = ReadWholeFile(missing, "scenes/none.json");
    ASSERT_FALSE(byName.Ok());
    EXPECT_EQ(byName.Error(), "scenes/none.json: cannot be read");
    EXPECT_EQ(byName.Problem().Place(), "scenes/none.json");
}

TEST(WholeFile, AFolderIsNotReadAsAnEmptyFile) {
    TempFolder folder;
    // Linux can open a folder for reading and fail only at the read itself.
    Result<std::string> read = ReadWholeFile(folder.Path().string());
    EXPECT_FALSE(read.Ok()) << "a folder read as " << read.Value().size() << " bytes";
}

}  // namespace
}  // namespace velmora::testing
