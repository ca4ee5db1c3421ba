#pragma once
// Reads the video facts of a clip file with libavformat (no decoding, no subprocess): the
// frame count, the frame rate and the duration of its best video stream. velmora-pack records
// them in the manifest, where the headless player finds them.
//
// Threads: any.

#include <cstdint>
#include <filesystem>

#include "platform/core/Result.h"

namespace velmora {

struct ClipFacts {
    std::int64_t frames = 0;
    double fps = 0;
    double duration = 0;  // seconds
};

class ClipProbe {
public:
    static Result<ClipFacts> Probe(const std::filesystem::path& file);

    // Keeps libav's own lines about odd or damaged files off stderr; for tools,
    // whose output is the probe's result. Process-wide; call before probing.
    static void QuietLibraryLog();
};

}  // namespace velmora
