#pragma once
// Sound that comes from outside an audio source: a video's audio track that the video player
// routes to a source. The source plays the feed instead of its clip while one is attached; the
// mixer pulls the feed's samples.
//
// Ownership: shared between the video backend that fills it and the audio source (and its
// mixer voice) that drains it; either side may drop it first.
//
// Threads: name() on the main thread; Read() on the audio thread only, while the feed's
// producer (a decoder thread) writes to it, so implementations synchronise internally.

#include <cstddef>
#include <span>
#include <string>

namespace velmora {

class AudioFeed {
public:
    virtual ~AudioFeed() = default;

    // What the feed plays (the video clip's name), for logs and journals.
    virtual const std::string& name() const = 0;

    // Fills out with interleaved float samples at the given format and returns the number of
    // sample frames written; fewer than asked means the producer is behind, and the caller
    // plays silence for the rest.
    virtual std::size_t Read(std::span<float> out, int sampleRate, int channels) = 0;
};

}  // namespace velmora
