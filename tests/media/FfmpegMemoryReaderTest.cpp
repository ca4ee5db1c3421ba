// The memory reader libavformat reads clips through: reads stop at the end of the bytes, and
// seeks from each origin land where asked or are refused without moving when they fall
// outside the bytes.

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/desktop/FfmpegMemoryReader.h"

namespace velmora {
namespace {

const std::array<std::byte, 10> bytes = {std::byte{0}, std::byte{1}, std::byte{2}, std::byte{3},
                                         std::byte{4}, std::byte{5}, std::byte{6}, std::byte{7},
                                         std::byte{8}, std::byte{9}};

TEST(FfmpegMemoryReaderTest, ReadsInPiecesUpToTheEndAndThenReportsTheEnd) {
    FfmpegMemoryReader reader = FfmpegMemoryReader::Over(bytes);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(FfmpegMemoryReader::Read(&reader, buffer.data(), 4), 4);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[3], 3);
    EXPECT_EQ(FfmpegMemoryReader::Read(&reader, buffer.data(), 4), 4);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(FfmpegMemoryReader::Read(&reader, buffer.data(), 4), 2) << "only two bytes are left";
    EXPECT_EQ(buffer[1], 9);
    EXPECT_EQ(FfmpegMemoryReader::Read(&reader, buffer.data(), 4), AVERROR_EOF);
}

struct SeekCase {
    const char* name;
    std::int64_t start;
    std::int64_t offset;
    int whence;
    std::int64_t result;    // what the seek returns
    std::int64_t position;  // where the next read begins
};

// By name: the default printer dumps the case's bytes, padding included, which valgrind
// reports as a read of uninitialised memory.
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class FfmpegMemoryReaderSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(FfmpegMemoryReaderSeek, LandsWhereAskedOrRefusesAndStays) {
    const SeekCase& c = GetParam();
    FfmpegMemoryReader reader = FfmpegMemoryReader::Over(bytes);
    reader.position = c.start;
    EXPECT_EQ(FfmpegMemoryReader::Seek(&reader, c.offset, c.whence), c.result);
    EXPECT_EQ(reader.position, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, FfmpegMemoryReaderSeek,
    ::testing::Values(SeekCase{"FromTheStart", 5, 3, SEEK_SET, 3, 3},
                      SeekCase{"FromHere", 4, 3, SEEK_CUR, 7, 7},
                      SeekCase{"BackFromHere", 4, -4, SEEK_CUR, 0, 0},
                      SeekCase{"FromTheEnd", 0, -2, SEEK_END, 8, 8},
                      SeekCase{"ToTheVeryEnd", 0, 0, SEEK_END, 10, 10},
                      SeekCase{"ForcedFromTheStart", 0, 6, SEEK_SET | AVSEEK_FORCE, 6, 6},
                      SeekCase{"TheSizeAsked", 3, 0, AVSEEK_SIZE, 10, 3},
                      SeekCase{"PastTheEnd", 2, 11, SEEK_SET, AVERROR(EINVAL), 2},
                      SeekCase{"BeforeTheStart", 2, -3, SEEK_CUR, AVERROR(EINVAL), 2},
                      SeekCase{"AnUnknownOrigin", 2, 1, 7, AVERROR(EINVAL), 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
