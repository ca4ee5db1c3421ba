#pragma once
// The sound of a clip: the first audio stream, read through its own input on the clip's
// bytes (so sound is decoded as far ahead as the pictures need, wherever the container keeps
// it), decoded, resampled to the feed's format and placed on the feed's timeline by its
// timestamps. Clip time 0 is the start of the picture stream, the clip's first frame; sound
// before it (an encoder's priming, a fragment that starts early) is dropped, and so is sound
// past the clip's end.
//
// Threads: the decoding thread only.

extern "C" {
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
}

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/desktop/FfmpegClipInput.h"

namespace velmora {

class FfmpegAudioFeed;

class FfmpegSoundTrack {
public:
    FfmpegSoundTrack() = default;
    ~FfmpegSoundTrack();
    FfmpegSoundTrack(const FfmpegSoundTrack&) = delete;
    FfmpegSoundTrack& operator=(const FfmpegSoundTrack&) = delete;

    // Opens stream `streamIndex` (an AAC stream the picture decoder found) with clip time 0 at
    // `originSeconds` of the stream's timestamps and the clip `lengthSeconds` long. False when
    // it cannot be decoded: the clip then plays without sound.
    bool Open(std::span<const std::byte> bytes, int streamIndex, double originSeconds,
              double lengthSeconds);

    // The sound from `clipSeconds` on, placed from timeline frame `timelineAt`; the timeline
    // frame of clip time 0 is `timelineAt` less clipSeconds' worth.
    void SeekTo(double clipSeconds, std::int64_t timelineAt);
    // Decodes until the feed holds sound up to timeline frame `until`, or the sound ends.
    void DecodeUntil(FfmpegAudioFeed& feed, std::int64_t until);
    // The sound has been decoded to the clip's end (or its stream's, if shorter).
    bool Ended() const { return ended; }

private:
    void PlaceFrame(FfmpegAudioFeed& feed);

    FfmpegClipInput input;
    AVCodecContext* decoder = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    std::vector<float> converted;
    int streamIndex = -1;
    double origin = 0;
    double length = 0;
    std::int64_t clipStart = 0;  // the timeline frame of clip time 0
    bool ended = false;
    bool draining = false;
};

}  // namespace velmora
