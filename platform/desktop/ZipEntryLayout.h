#pragma once
// Where each entry of a zip archive lies in the archive's bytes. libzip reads the archive's
// structure but keeps the entries' offsets to itself; a package serves stored entries in
// place, so it walks the central directory once more for the local-header offsets and reads
// each local header (30 bytes, then the name and the extra field) to find where the data
// starts.
//
// Every read is bounds-checked against the archive's size, and the layout is refused unless it
// is one a package can trust: a single-disk archive (its zip64 records read when it has them,
// as Info-ZIP writes them with -fz or to a pipe), sizes in the central records (no data
// descriptors), every
// local header where its central record says with the same name and method, every entry's data
// before the central directory, no two entries overlapping and no name used twice.
//
// Threads: a pure function of the bytes; any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velmora {

struct ZipEntryLocation {
    std::string name;
    std::uint16_t method = 0;  // 0: stored
    std::uint16_t flags = 0;   // general-purpose flags of the central record
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeaderOffset = 0;
    std::uint64_t dataOffset = 0;  // first byte of the entry's data
};

class ZipEntryLayout {
public:
    // Entries in central-directory order (the order of libzip's indices).
    static Result<std::vector<ZipEntryLocation>> Read(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace velmora
