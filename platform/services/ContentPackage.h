#pragma once
// A loaded content package: the clips of one girl, found by asset name, their bytes served in
// place from the package file (see PackageManifest for the format).
//
// Ownership: the package owns its bytes (on the desktop, a read-only mapping of the file).
// Every ClipView and ManifestClip pointer it hands out stays valid for as long as the package
// lives; the game keeps its packages for the whole run, and a video player that reads a clip
// holds the package's shared_ptr while it does.
//
// Threads: a package never changes after it has been opened, so every call may be made from
// any thread at any time (the main thread looks clips up, a decoder thread reads their bytes).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/services/PackageManifest.h"

namespace velmora {

// Bytes of one clip, read-only, in place inside the package.
struct ClipView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct PackageClip {
    ClipView bytes;
    const ManifestClip* entry = nullptr;  // never null in a clip a package returns
};

// Whether opening a package also compares every clip's SHA-256 with its manifest. Hashing
// reads every byte (seconds for a large package); without it opening reads only the archive's
// directory, the manifest and the local headers, whatever the package's size.
enum class HashCheck { Skip, Verify };

// Receives the fraction of an open done so far (0 to 1, never decreasing) on the thread that
// opens. Returning false asks the open to stop; it then fails with an error that ends in
// "cancelled".
using OpenProgress = std::function<bool(float fraction)>;

class ContentPackage {
public:
    virtual ~ContentPackage() = default;

    virtual const PackageManifest& Manifest() const = 0;
    // The clip named name (an asset name of the manifest), or nothing.
    virtual std::optional<PackageClip> FindClip(std::string_view name) const = 0;

    // Every clip of the package, in manifest order.
    const std::vector<ManifestClip>& Clips() const { return Manifest().Clips(); }
};

}  // namespace velmora
