#pragma once
// The record of what the simulated audio backend did: which source started, stopped, paused or
// re-pitched which clip, and in which engine frame. Tests of sound cues read it.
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

// What sounded: a source's clip, a one-shot over it, or a video's sound routed to it.
enum class AudioPlayKind { Clip, OneShot, Feed };

// What happened to it. Play covers all three kinds; the others concern the main sound (Stop
// also ends the one-shots). End: a clip that is not looping ran out on its own.
enum class AudioAction { Play, Stop, Pause, UnPause, Pitch, End };

struct AudioPlayRecord {
    std::string source;  // the audio source's object name
    std::string clip;    // the clip's name (a feed's name: its video clip); empty for none
    AudioPlayKind kind = AudioPlayKind::Clip;
    float pitch = 1;          // the pitch in effect after the action
    std::uint64_t frame = 0;  // Time::FrameCount() when it happened
    AudioAction action = AudioAction::Play;

    bool operator==(const AudioPlayRecord&) const = default;
};

// The journal keeps the newest records only (at least KeptRecords of them): a headless run
// of thousands of games must not grow for ever, and a test looks at a handful of plays.
class SimulatedAudioJournal {
public:
    static constexpr std::size_t KeptRecords = 10000;

    static SimulatedAudioJournal& Shared();

    void Record(AudioPlayRecord record);
    void Clear() { records.clear(); }

    const std::vector<AudioPlayRecord>& Records() const { return records; }
    // How many plays (any kind) of clip on source; an empty source matches every source.
    std::size_t Count(std::string_view source, std::string_view clip) const;
    // The (source, clip) pairs of the plays in order, for comparing with an expected list.
    std::vector<std::pair<std::string, std::string>> Plays() const;
    // Every record as one line, "source action clip pitch" ("Sounds play item 1",
    // "Sounds pitch item 0.85", "Loop feed opening 1", "-" for no clip); an empty source gives
    // every source.
    std::vector<std::string> Lines(std::string_view source = {}) const;
    // The last record; only when there is one.
    const AudioPlayRecord& Last() const;

private:
    std::vector<AudioPlayRecord> records;
};

}  // namespace velmora
