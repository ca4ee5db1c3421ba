#pragma once
// Sample packages for the reader's tests: two fake clips (bytes, not video, with their video
// facts stated), the package the writer makes of them, raw archives of chosen entries, and the
// byte surgery that turns a good package into a hostile one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/Sha256.h"
#include "tests/packages/TestFolder.h"

namespace velmora {

class PackageSamples {
public:
    // The byte surgery of the hostile cases expects the default sizes.
    explicit PackageSamples(std::size_t sizeOfA = 1000, std::size_t sizeOfB = 3000)
        : clipA(PseudoRandomBytes(sizeOfA, 1)), clipB(PseudoRandomBytes(sizeOfB, 2)) {
        WriteFile(folder / "a.mp4", clipA);
        WriteFile(folder / "b.mp4", clipB);
    }

    std::vector<PackageWriterClip> Clips() const {
        return {{"clip_a", folder / "a.mp4", 25, 25.0, 1.0},
                {"clip_b", folder / "b.mp4", 60, 30.0, 2.0}};
    }

    // The package the writer makes of the two clips.
    std::string Good() {
        std::filesystem::path out = folder / "good.pkg";
        Result<PackageManifest> written = PackageWriter::Write(out, Clips());
        EXPECT_TRUE(written) << written.Error();
        return ReadFile(out);
    }

    // A manifest for the two clips, as text, with the given changes of clip a's size and digest.
    std::string ManifestText(std::uint64_t sizeOfA, const std::string& digestOfA) const {
        PackageManifest manifest(
            {ManifestClip{"clip_a", "a.mp4", 25, 25.0, 1.0, sizeOfA, digestOfA},
             ManifestClip{"clip_b", "b.mp4", 60, 30.0, 2.0, clipB.size(), Sha256::HexOf(clipB)}});
        return manifest.ToJson();
    }
    std::string ManifestText() const { return ManifestText(clipA.size(), Sha256::HexOf(clipA)); }

    // An archive of exactly these entries (name, bytes), stored.
    std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<ArchiveEntry> archiveEntries;
        for (const auto& [name, bytes] : entries) archiveEntries.push_back({name, bytes});
        std::filesystem::path out = folder / "raw.zip";
        Status written = PackageWriter::WriteArchive(out, archiveEntries);
        EXPECT_TRUE(written) << written.Error();
        return ReadFile(out);
    }

    std::filesystem::path Store(const std::string& bytes, const std::string& name = "sample.pkg") {
        std::filesystem::path file = folder / name;
        WriteFile(file, bytes);
        return file;
    }

    TestFolder folder;
    const std::string clipA;
    const std::string clipB;
};

// Offsets of an entry's local header and central record, found by signature and name.
inline std::size_t FindHeader(const std::string& bytes, std::string_view signature,
                              std::size_t nameAt, std::string_view name) {
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1)) {
        if (bytes.compare(at + nameAt, name.size(), name) == 0) return at;
    }
    ADD_FAILURE() << "no header for " << name;
    return 0;
}
inline std::size_t LocalHeader(const std::string& bytes, std::string_view name) {
    return FindHeader(bytes, std::string_view("PK\x03\x04", 4), 30, name);
}
inline std::size_t CentralRecord(const std::string& bytes, std::string_view name) {
    return FindHeader(bytes, std::string_view("PK\x01\x02", 4), 46, name);
}

inline void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
inline void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, static_cast<std::uint16_t>(value & 0xffff));
    Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}
inline std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// Field offsets inside the two kinds of header.
constexpr std::size_t LocalFlags = 6, LocalMethod = 8;
constexpr std::size_t CentralFlags = 8, CentralMethod = 10, CentralOffset = 42;

}  // namespace velmora
