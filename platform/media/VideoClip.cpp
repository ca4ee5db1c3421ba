/*
 * Completes and checks a clip's facts before the shared object is built, so a clip from Create has
 * a name, a positive frame count and a finite, positive rate and duration. The count is filled in
 * first, because a missing duration is then worked out from it.
 */
#include "platform/media/VideoClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace velmora {

namespace {

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

VideoClipRef VideoClip::Create(Facts facts, std::span<const std::byte> bytes,
                               std::shared_ptr<const void> bytesOwner) {
    if (facts.name.empty()) {
        Log::Error("Video clip without a name");
        return nullptr;
    }
    // Clip data without a frame count (a probe that read only the stream's length) still
    // tells it through its duration.
    if (facts.frameCount == 0 && PositiveFinite(facts.frameRate) &&
        PositiveFinite(facts.duration)) {
        // 2.5 seconds at 30 frames per second gives 75 frames; 0.01 seconds rounds to 0 and is
        // refused below.
        facts.frameCount =
            static_cast<std::int64_t>(std::llround(facts.duration * facts.frameRate));
    }
    if (facts.frameCount <= 0 || !PositiveFinite(facts.frameRate)) {
        Log::Error("Video clip needs a positive frame count and frame rate");
        return nullptr;
    }
    // Only an exact 0 is filled in; a negative or NaN duration goes on to the check below and is
    // refused.
    if (facts.duration == 0)
        facts.duration = static_cast<double>(facts.frameCount) / facts.frameRate;
    if (!PositiveFinite(facts.duration)) {
        Log::Error("Video clip needs a positive duration");
        return nullptr;
    }
    return std::make_shared<const VideoClip>(std::move(facts), bytes, std::move(bytesOwner));
}

VideoClip::VideoClip(Facts facts, std::span<const std::byte> bytes,
                     std::shared_ptr<const void> owner)
    : facts(std::move(facts)), data(bytes), owner(std::move(owner)) {}

}  // namespace velmora
