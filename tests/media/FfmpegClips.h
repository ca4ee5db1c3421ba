#pragma once
// Clips made at test time with the ffmpeg command-line tool, for the tests of the FFmpeg
// backend, and a shorthand that decodes a clip's pictures through the backend alone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora::testing {

using Bytes = std::shared_ptr<std::vector<std::byte>>;

bool HaveFfmpeg();

// The bytes of a file the ffmpeg tool makes from `inputsAndOptions` into `fileName` (the
// extension picks the container), made once per test program in its own temporary folder;
// null when the tool fails.
Bytes MadeClip(const std::string& fileName, const std::string& inputsAndOptions);

// `frames` frames of 320x180 H.264 at 30 fps, a key frame every 20; picture n shows n in
// seven stripes (stripe b light when bit b of n is set).
Bytes NumberedClip(int frames);

// The number the stripes of a NumberedClip picture show, from its luma plane; -1 without one.
std::int64_t NumberIn(const VideoFrame& picture);

// A backend that waits for its pictures, set to a clip of bytes, with its output: Prepare()
// and Advance() it directly, without a scene.
struct DirectPlayback {
    DirectPlayback(const std::string& name, std::int64_t frames, double fps, const Bytes& bytes,
                   VideoPictureKinds kinds = {});

    // Advances by seconds (0 to prepare) and returns what happened.
    VideoBackendEvents Advance(double seconds) { return backend.Advance(seconds, output); }
    // Prepares within a bounded number of calls; whether it was prepared.
    bool PrepareNow();

    FfmpegVideoBackend backend;
    VideoOutput output;
};

}  // namespace velmora::testing
