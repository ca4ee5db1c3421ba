#pragma once
// The manifest of a content package: the one place that defines what a package holds.
//
// A package is a zip archive whose entries are all stored (uncompressed): one entry per clip
// plus "manifest.json", which lists every clip:
//
//   {
//     "version": 1,
//     "clips": [
//       {"name": "mirel_132", "entry": "mirel_132.mp4", "frames": 150, "fps": 30,
//        "duration": 5.0, "size": 812345, "sha256": "<64 hex digits>"}
//     ]
//   }
//
// name is the clip's asset name (what the episode data asks for), entry the archive entry that
// holds its bytes, size the entry's length in bytes and sha256 the digest of those bytes.
// frames, fps and duration (seconds) describe the video, so a player that does not decode
// (the headless one) still knows how long a clip runs.
//
// The manifest is checked strictly, because a package comes from a server and a disk that the
// game does not control: every field is required and typed, no field or key appears twice, no
// unknown field is accepted, names are plain file names (no path separator, no ".."), numbers
// are positive and finite, and no two clips share a name or an entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace velmora {

struct ManifestClip {
    std::string name;
    std::string entry;
    std::int64_t frames = 0;
    double fps = 0;
    double duration = 0;
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits

    bool operator==(const ManifestClip&) const = default;
};

class PackageManifest {
public:
    static constexpr int Version = 1;
    // Bounds checked on the text before it is parsed, so that a hostile manifest is refused
    // for the cost of one pass over its bytes: a zip without zip64 holds at most 65,535
    // entries, the manifest among them.
    static constexpr std::size_t MaximumTextSize = std::size_t{16} << 20;
    static constexpr std::size_t MaximumClips = 65534;
    // The format nests three deep; one more level lets a manifest wrapped in an array still
    // be named for what it is.
    static constexpr int MaximumDepth = 4;
    // The archive entry that holds the manifest itself.
    static constexpr std::string_view EntryName = "manifest.json";

    PackageManifest() = default;
    explicit PackageManifest(std::vector<ManifestClip> clips) : clips(std::move(clips)) {}

    // Parses and checks manifest text. A failure names the field at fault, for example
    // "clips[2].size: must be a positive integer", or the bound a text breaks before it is
    // parsed (size, nesting, number of values). Upper-case hex digits are accepted and
    // stored in lower case.
    static Result<PackageManifest> Parse(std::string_view text);

    // The same checks on a manifest built in memory (the writer's), so nothing is ever
    // written that Parse would refuse.
    Status Validate() const;

    // Manifest text that Parse reads back as an equal manifest.
    std::string ToJson() const;

    const std::vector<ManifestClip>& Clips() const { return clips; }
    // The clip with this asset name, or null.
    const ManifestClip* Find(std::string_view name) const;

    // Whether text can name a clip or an entry: 1 to 255 bytes, no '/', '\\' or "..", no
    // control characters, and not starting with '.'.
    static bool IsPlainName(std::string_view text);
    // Whether text is 64 hex digits (either case).
    static bool IsSha256Hex(std::string_view text);

    bool operator==(const PackageManifest&) const = default;

private:
    std::vector<ManifestClip> clips;
};

}  // namespace velmora
