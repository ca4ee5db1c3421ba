/*
 * Builds a whole WAV image in memory from a track's float samples, then writes it to disk in one
 * go. The Put helpers append in call order, so their sequence is the header layout. Failures come
 * back as a Status.
 */
#include "tools/velmora-sounds/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::sounds {

namespace {

// WAV numbers are little-endian whatever the machine is.
void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 48000 (0xbb80) in 4 bytes becomes 80 bb 00 00.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Five chars are four letters and the terminating null, which is left out.
void Put(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

Status WriteWav(const std::filesystem::path& file, const Track& track) {
    constexpr int bytesPerSample = 2;
    const auto channels = static_cast<std::uint32_t>(track.channels());
    const std::uint64_t dataBytes = track.samples().size() * bytesPerSample;
    // The RIFF size field has 32 bits and counts 36 header bytes besides the samples.
    if (dataBytes > 0xffffffffu - 36) return Status::Failure(file.string() + ": too long");

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    Put(bytes, "RIFF");
    Put(bytes, static_cast<std::uint32_t>(36 + dataBytes), 4);
    Put(bytes, "WAVE");
    Put(bytes, "fmt ");
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);  // integer PCM
    Put(bytes, channels, 2);
    Put(bytes, SampleRate, 4);
    Put(bytes, SampleRate * channels * bytesPerSample, 4);
    Put(bytes, channels * bytesPerSample, 2);
    Put(bytes, 8 * bytesPerSample, 2);
    Put(bytes, "data");
    Put(bytes, static_cast<std::uint32_t>(dataBytes), 4);
    for (float sample : track.samples()) {
        // Clamping first keeps loud samples from wrapping; full scale maps to 32767 and -32767.
        long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // Negative values are stored as two's complement: -1 becomes ff ff.
        Put(bytes, static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)), 2);
    }

    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below also sees errors from the last bytes.
        out.close();
        if (!out) return Status::Failure(part.string() + ": cannot be written");
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part, error);
        return Status::Failure(file.string() + ": " + error.message());
    }
    return Status::Success();
}

}  // namespace velmora::sounds
