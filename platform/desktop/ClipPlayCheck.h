#pragma once
// The packer's full check of one clip file: the game's own acceptance rules (ClipAcceptance),
// then every frame decoded, so that a clip is packed only when the game will play it to its
// end. The frame count and duration come from the decoded frames, never from the file's own
// header; the frame rate is the stream's. Content that plays but shows badly is warned on:
// a first frame that is not a key frame, black frames at the end, odd sizes, sound the mixer
// resamples, timestamps that do not follow the frame rate, and for a loop clip a last picture
// that differs strongly from the first (the seam shows).
//
// Threads: any.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/ClipProbe.h"

namespace velmora {

struct ClipPlayVerdict {
    // Why the game would not play the clip; empty when it will.
    std::string refusal;
    std::vector<std::string> warnings;
    // Measured (for an accepted clip).
    ClipFacts facts;

    bool Playable() const { return refusal.empty(); }
};

class ClipPlayCheck {
public:
    // Mean luma (0 to 255) at or below which a picture counts as black.
    static constexpr double blackLuma = 20;
    // Mean luma difference (0 to 255) above which a loop's last and first pictures differ
    // strongly.
    static constexpr double seamDifference = 24;

    // asLoop: the clip is played as a loop, so its seam is checked too.
    static ClipPlayVerdict Check(const std::filesystem::path& file, bool asLoop);
};

}  // namespace velmora
