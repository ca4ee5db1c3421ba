#pragma once
// Renders placeholder clips with the ffmpeg command-line tool, several at a time. ffmpeg is
// started with an argument vector (posix_spawnp), never through a shell, and every text it
// draws has been reduced to a safe set of characters (LabelText), so nothing from a data file
// can become a command or a filter.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "tools/velmora-demo-content/DemoClips.h"

namespace velmora::demo {

struct RenderJob {
    DemoClip clip;
    std::filesystem::path output;  // the .mp4 file
};

class ClipRenderer {
public:
    // The font every label is drawn in (fonts-dejavu-core).
    static constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The arguments after "ffmpeg" for one clip.
    static std::vector<std::string> Arguments(const RenderJob& job);

    // Runs every job, at most parallel at a time; stops starting new ones after the first
    // failure and waits for the running ones. The failure names ffmpeg's exit and is placed at
    // the clip.
    static Status RenderAll(const std::vector<RenderJob>& jobs, unsigned parallel);
};

}  // namespace velmora::demo
