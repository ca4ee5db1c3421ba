#pragma once
// A video clip: what a player needs to know about one video before it decodes anything, plus
// the clip's encoded bytes for a decoder that does.
//
// Ownership: clips are shared (VideoClipRef) and never change once made. The bytes are not
// owned by the clip itself: they usually lie in place inside a memory-mapped content package,
// and the clip keeps that package alive through bytesOwner() for as long as any holder of the
// clip (a player, a decoder thread) still has it.
//
// Threads: a clip is immutable, so every call may be made from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace velmora {

class VideoClip;
using VideoClipRef = std::shared_ptr<const VideoClip>;

class VideoClip {
public:
    struct Facts {
        std::string name;
        std::int64_t frameCount = 0;  // 0 means duration × frameRate, rounded
        double frameRate = 0;         // frames per second
        double duration = 0;          // seconds; 0 means frameCount / frameRate
    };

    // A clip with these facts, whose encoded bytes are `bytes`, kept valid by `bytesOwner`
    // (for a packaged clip: the package's shared_ptr). A clip without bytes is fine for players
    // that do not decode. Bad facts (no name, no frames, a frame rate or duration that is not a
    // positive finite number) are bad content data: logged, and the result is null.
    static VideoClipRef Create(Facts facts, std::span<const std::byte> bytes = {},
                               std::shared_ptr<const void> bytesOwner = {});

    const std::string& name() const { return facts.name; }
    std::int64_t frameCount() const { return facts.frameCount; }
    double frameRate() const { return facts.frameRate; }
    // Seconds from the first frame to the end of the last one.
    double duration() const { return facts.duration; }

    // The encoded bytes (a whole container file, for example MP4), valid while this clip
    // lives. Empty for a clip made without bytes.
    std::span<const std::byte> bytes() const { return data; }
    bool HasBytes() const { return !data.empty(); }
    // What keeps bytes() valid; a decoder thread that may outlive its player holds a copy.
    const std::shared_ptr<const void>& bytesOwner() const { return owner; }

    // Made through Create; public only for make_shared.
    VideoClip(Facts facts, std::span<const std::byte> bytes, std::shared_ptr<const void> owner);

private:
    Facts facts;
    std::span<const std::byte> data;
    std::shared_ptr<const void> owner;
};

}  // namespace velmora
