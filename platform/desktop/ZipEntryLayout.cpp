/*
 * Walks a zip archive's directory by hand and returns where each entry's data lies. FindDirectory
 * locates the central directory from the end of the file; Read then steps through its records,
 * with ReadZip64Extra widening saturated fields and ReadLocalHeader following each record to its
 * data. RejectOverlaps finally compares the entries with one another. The reads themselves are
 * unchecked, so each step must prove its range first, and later steps build on the ranges proved
 * earlier.
 */
#include "platform/desktop/ZipEntryLayout.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace velmora {
namespace {

using LayoutResult = Result<std::vector<ZipEntryLocation>>;

constexpr std::uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t Zip64EndSignature = 0x06064b50;
constexpr std::size_t Zip64EndSize = 56;
constexpr std::uint16_t Zip64ExtraId = 0x0001;
// A 32-bit field with this value does not hold the real number, which is in a zip64 record
// instead.
constexpr std::uint32_t Saturated32 = 0xffffffff;
constexpr std::uint32_t CentralRecordSignature = 0x02014b50;
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::size_t EndOfDirectorySize = 22;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t CentralRecordSize = 46;
constexpr std::size_t LocalHeaderSize = 30;
// The comment's length is a 16-bit field, which limits how far back from the end of the file the
// end record can start.
constexpr std::size_t MaximumCommentSize = 0xffff;
constexpr std::uint16_t DataDescriptorFlag = 1 << 3;

// A bounds-checked little-endian view of the archive.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    // Compares without adding offset and length, since their sum could wrap. With a size of 100,
    // offset 90 allows a length of 10 but not 11.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    // No bounds check here or in U32, U64 and Text: the caller must have shown that the range is
    // inside the archive. The low byte comes first, so the bytes 34 12 read as 0x1234.
    std::uint16_t U16(std::uint64_t offset) const {
        return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
    }
    std::uint32_t U32(std::uint64_t offset) const {
        return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                             << 16;
    }
    std::uint64_t U64(std::uint64_t offset) const {
        return static_cast<std::uint64_t>(U32(offset)) | static_cast<std::uint64_t>(U32(offset + 4))
                                                             << 32;
    }
    // The view points into the archive's bytes and copies nothing.
    std::string_view Text(std::uint64_t offset, std::size_t length) const {
        return {reinterpret_cast<const char*>(data + offset), length};
    }
    std::size_t Size() const { return size; }

private:
    const std::uint8_t* data;
    std::size_t size;
};

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t entries = 0;
};

// Searches backwards, and the first record that fits decides: if it then proves unusable the
// search fails and does not go on to an earlier one. On success the directory's offset plus size
// lies within the file, which Read and ReadLocalHeader depend on.
Result<Directory> FindDirectory(const Bytes& bytes) {
    using DirectoryResult = Result<Directory>;
    if (bytes.Size() < EndOfDirectorySize) {
        return DirectoryResult::Failure("not a zip archive (too short)");
    }
    // The end record is the last one whose comment runs exactly to the end of the file.
    std::size_t last = bytes.Size() - EndOfDirectorySize;
    // In a file of 100,000 bytes the search covers offsets 99,978 down to 34,443; a file shorter
    // than the largest comment is searched down to 0.
    std::size_t first = last > MaximumCommentSize ? last - MaximumCommentSize : 0;
    // Decrementing inside the test lets the unsigned counter visit first itself, even when that is
    // 0, without wrapping.
    for (std::size_t at = last + 1; at-- > first;) {
        if (bytes.U32(at) != EndOfDirectorySignature) continue;
        // The signature can also turn up inside a comment or an entry's data. In a file of 100
        // bytes, a record at 68 counts only if its comment length is 10, as 68 + 22 + 10 = 100.
        if (at + EndOfDirectorySize + bytes.U16(at + 20) != bytes.Size()) continue;

        if (bytes.U16(at + 4) != 0 || bytes.U16(at + 6) != 0 ||
            bytes.U16(at + 8) != bytes.U16(at + 10)) {
            return DirectoryResult::Failure("multi-disk zip archives are not supported");
        }
        // The end record stores entries, size and offset in that order, the reverse of the
        // struct's fields.
        Directory directory{bytes.U32(at + 16), bytes.U32(at + 12), bytes.U16(at + 10)};
        std::uint64_t directoryEnd = at;
        // The zip64 locator, when there is one, sits directly before the end record. The first
        // comparison keeps the subtraction from wrapping.
        const bool located =
            at >= Zip64LocatorSize && bytes.U32(at - Zip64LocatorSize) == Zip64LocatorSignature;
        if (located) {
            // Info-ZIP writes zip64 records for any size with -fz and when it writes to a
            // pipe; their 64-bit counts stand in for the end record's.
            const std::uint64_t locator = at - Zip64LocatorSize;
            if (bytes.U32(locator + 4) != 0 || bytes.U32(locator + 16) != 1) {
                return DirectoryResult::Failure("multi-disk zip archives are not supported");
            }
            const std::uint64_t record = bytes.U64(locator + 8);
            // The record must start at least its own fixed size before the locator, so the reads
            // up to record + 56 stay in bounds. The order matters: the subtraction is only valid
            // once record is known not to exceed locator.
            if (record > locator || locator - record < Zip64EndSize ||
                bytes.U32(record) != Zip64EndSignature) {
                return DirectoryResult::Failure("the zip64 end record is missing or damaged");
            }
            if (bytes.U32(record + 16) != 0 || bytes.U32(record + 20) != 0 ||
                bytes.U64(record + 24) != bytes.U64(record + 32)) {
                return DirectoryResult::Failure("multi-disk zip archives are not supported");
            }
            directory = {bytes.U64(record + 48), bytes.U64(record + 40), bytes.U64(record + 32)};
            // The directory must now end before the zip64 record, which comes ahead of the end
            // record.
            directoryEnd = record;
        } else if (directory.entries == 0xffff || directory.size == Saturated32 ||
                   directory.offset == Saturated32) {
            return DirectoryResult::Failure(
                "the end record points to zip64 records that the archive does not hold");
        }
        // Zip64 values can be as large as 64 bits allow, so offset + size might wrap. Testing
        // offset first makes the subtraction valid.
        if (directory.offset > directoryEnd || directory.size > directoryEnd - directory.offset) {
            return DirectoryResult::Failure("the central directory runs past its end record");
        }
        return DirectoryResult::Success(directory);
    }
    return DirectoryResult::Failure("not a zip archive (no end of central directory record)");
}

// A saturated size or offset of a central record is given in full by its zip64 extra field,
// in the order uncompressed size, compressed size, local header offset, each present only when
// saturated.
Status ReadZip64Extra(const Bytes& bytes, std::uint64_t extra, std::uint16_t extraLength,
                      ZipEntryLocation& entry) {
    // The order of this list is the order in which the values are stored, so it must not change.
    std::uint64_t* const fields[] = {&entry.size, &entry.compressedSize, &entry.localHeaderOffset};
    std::size_t wanted = 0;
    // Eight bytes for each saturated field. If both sizes are saturated but the offset is not,
    // wanted is 16, and the loop below reads size at at + 4 and compressedSize at at + 12.
    for (std::uint64_t* field : fields) wanted += *field == Saturated32 ? 8 : 0;
    if (wanted == 0) return Status::Success();
    const std::string prefix = "entry \"" + entry.name + "\": ";
    for (std::uint64_t at = extra; at + 4 <= extra + extraLength;) {
        const std::uint16_t id = bytes.U16(at), length = bytes.U16(at + 2);
        // A field that claims more than the rest of the extra data ends the search, which then
        // fails below because the saturated values remain unresolved.
        if (at + 4 + length > extra + extraLength) break;
        if (id == Zip64ExtraId) {
            if (length < wanted) return Status::Failure(prefix + "zip64 extra field is short");
            std::uint64_t read = at + 4;
            for (std::uint64_t* field : fields) {
                if (*field != Saturated32) continue;
                *field = bytes.U64(read);
                read += 8;
            }
            return Status::Success();
        }
        at += 4 + length;
    }
    return Status::Failure(prefix + "sizes are saturated but no zip64 extra field gives them");
}

// Sets dataOffset once the local header is found to agree with the central record. The name, the
// extra data and the contents must all lie before the central directory.
Status ReadLocalHeader(const Bytes& bytes, const Directory& directory, ZipEntryLocation& entry) {
    std::string prefix = "entry \"" + entry.name + "\": ";
    std::uint64_t at = entry.localHeaderOffset;
    // An offset close to the 64-bit limit, possible through zip64, would wrap in the first sum and
    // look small. Has does not add, so it refuses such an offset.
    if (at + LocalHeaderSize > directory.offset || !bytes.Has(at, LocalHeaderSize)) {
        return Status::Failure(prefix + "local header offset lies outside the archive's data");
    }
    if (bytes.U32(at) != LocalHeaderSignature) {
        return Status::Failure(prefix + "no local header at its offset");
    }
    std::uint16_t nameLength = bytes.U16(at + 26);
    std::uint16_t extraLength = bytes.U16(at + 28);
    // The lengths come from the local header, whose extra data may differ in length from the
    // central record's. A header at 0 with a five-byte name and no extra data puts the data at 35.
    std::uint64_t dataOffset = at + LocalHeaderSize + nameLength + extraLength;
    if (dataOffset > directory.offset) {
        return Status::Failure(prefix + "local header runs into the central directory");
    }
    // The name lies before dataOffset, which was just checked, so reading it is in bounds.
    if (bytes.Text(at + LocalHeaderSize, nameLength) != entry.name) {
        return Status::Failure(prefix + "local header names a different entry");
    }
    if (bytes.U16(at + 8) != entry.method) {
        return Status::Failure(
            prefix + "local header and central directory disagree on the compression method");
    }
    if (entry.compressedSize > directory.offset - dataOffset) {
        return Status::Failure(prefix + "data runs past the end of the archive's data");
    }
    entry.dataOffset = dataOffset;
    return Status::Success();
}

// Takes the pointers by value and sorts only those: the entries keep their directory order, which
// CheckEntries in ZipContentPackage.cpp matches with libzip's indices.
Status RejectOverlaps(std::vector<const ZipEntryLocation*> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntryLocation* a, const ZipEntryLocation* b) {
                  return a->localHeaderOffset < b->localHeaderOffset;
              });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const ZipEntryLocation& before = *entries[i - 1];
        // Neighbours are enough once sorted, since an entry that ends before the next one starts
        // also ends before all later ones. If data starts at 35 and holds 100 bytes, the next
        // header may start at 135 but not at 134.
        if (before.dataOffset + before.compressedSize > entries[i]->localHeaderOffset) {
            return Status::Failure("entries \"" + before.name + "\" and \"" + entries[i]->name +
                                   "\" overlap");
        }
    }
    return Status::Success();
}

}  // namespace

LayoutResult ZipEntryLayout::Read(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    Result<Directory> found = FindDirectory(bytes);
    if (!found) return found.Problem();
    const Directory& directory = found.Value();

    std::vector<ZipEntryLocation> entries;
    std::set<std::string_view> names;
    std::uint64_t at = directory.offset;
    const std::uint64_t end = directory.offset + directory.size;
    // The count is the archive's own claim. Each pass uses up at least 46 bytes of directory, so a
    // count that is too high soon fails as a damaged record, and one that is too low leaves bytes
    // over for the test after the loop.
    for (std::uint64_t i = 0; i < directory.entries; ++i) {
        if (at + CentralRecordSize > end || bytes.U32(at) != CentralRecordSignature) {
            return LayoutResult::Failure("central directory record " + std::to_string(i) +
                                         " is damaged");
        }
        std::uint16_t nameLength = bytes.U16(at + 28);
        std::uint64_t recordSize =
            CentralRecordSize + nameLength + bytes.U16(at + 30) + bytes.U16(at + 32);
        // Proves that the name and the extra data are inside the directory before either is read.
        if (at + recordSize > end) {
            return LayoutResult::Failure("central directory record " + std::to_string(i) +
                                         " runs past the directory");
        }
        ZipEntryLocation entry;
        entry.name = std::string(bytes.Text(at + CentralRecordSize, nameLength));
        entry.flags = bytes.U16(at + 8);
        if ((entry.flags & DataDescriptorFlag) != 0) {
            // Sizes and CRC after the data (zip -fd, zip writing to a pipe): a local header
            // that does not say what it holds cannot be checked against the directory.
            return LayoutResult::Failure(
                "entry \"" + entry.name +
                "\" has its sizes in a data descriptor (zip -fd and zip "
                "writing to a pipe make them); pack it with velmora-pack, or "
                "with zip -0 into a file");
        }
        entry.method = bytes.U16(at + 10);
        entry.compressedSize = bytes.U32(at + 20);
        entry.size = bytes.U32(at + 24);
        entry.localHeaderOffset = bytes.U32(at + 42);
        // Must come before ReadLocalHeader, which needs the full offset and compressed size.
        if (Status wide = ReadZip64Extra(bytes, at + CentralRecordSize + nameLength,
                                         bytes.U16(at + 30), entry);
            !wide) {
            return wide.Problem();
        }
        if (Status local = ReadLocalHeader(bytes, directory, entry); !local) {
            return local.Problem();
        }
        entries.push_back(std::move(entry));
        at += recordSize;
    }
    if (at != end)
        return LayoutResult::Failure("the central directory holds more than its records");

    // A separate pass because the set holds views of the names: while entries is still growing, a
    // reallocation could move the strings and leave the views dangling. The pointers taken below
    // need the finished vector for the same reason.
    for (const ZipEntryLocation& entry : entries) {
        if (!names.insert(entry.name).second) {
            return LayoutResult::Failure("entry \"" + entry.name + "\" appears twice");
        }
    }
    std::vector<const ZipEntryLocation*> pointers;
    for (const ZipEntryLocation& entry : entries) pointers.push_back(&entry);
    if (Status separate = RejectOverlaps(std::move(pointers)); !separate) {
        return separate.Problem();
    }
    return LayoutResult::Success(std::move(entries));
}

}  // namespace velmora
