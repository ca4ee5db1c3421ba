#pragma once
// The record of every sound the simulated audio backend started: which source played which
// clip, how, with what pitch and in which engine frame. Tests of sound cues read it.
//
// One journal per process (Shared()); it outlives engines, so a test clears it when it starts.
//
// Threads: main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

enum class AudioPlayKind { Clip, OneShot, Feed };

struct AudioPlayRecord {
    std::string source;  // the audio source's object name
    std::string clip;    // the clip's name (a feed's name: its video clip)
    AudioPlayKind kind = AudioPlayKind::Clip;
    float pitch = 1;
    std::uint64_t frame = 0;  // Time::FrameCount() when it started

    bool operator==(const AudioPlayRecord&) const = default;
};

class SimulatedAudioJournal {
public:
    static SimulatedAudioJournal& Shared();

    void Record(AudioPlayRecord record);
    void Clear() { records.clear(); }

    const std::vector<AudioPlayRecord>& Records() const { return records; }
    // How many plays of clip on source (any kind); an empty source matches every source.
    std::size_t Count(std::string_view source, std::string_view clip) const;
    // The (source, clip) pairs in order, for comparing with an expected list.
    std::vector<std::pair<std::string, std::string>> Plays() const;
    // The last record; only when there is one.
    const AudioPlayRecord& Last() const;

private:
    std::vector<AudioPlayRecord> records;
};

}  // namespace velmora
