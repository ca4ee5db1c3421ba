/*
 * Keeps one picture that is replaced or relabelled in place, and counts every such call, even when
 * the new content equals the old.
 */
#include "platform/media/VideoOutput.h"

#include <utility>

namespace velmora {

void VideoOutput::Publish(VideoFrame frame) {
    current = std::move(frame);
    ++count;
}

void VideoOutput::PublishIndex(std::int64_t frameIndex, const std::string& clipName) {
    current.frameIndex = frameIndex;
    if (current.clipName != clipName) current.clipName = clipName;
    ++count;
}

void VideoOutput::Clear() {
    current = VideoFrame{};
    ++count;
}

}  // namespace velmora
