#pragma once
// The few instruments the placeholder sounds are made of, all plain synthesis: plucked and
// struck tones built from decaying partials, pitch glides, filtered noise and held pads. Every
// voice starts and ends on a smooth envelope, so nothing clicks, and the noise comes from a
// fixed seed, so the same build always writes the same bytes.

#include <cstdint>
#include <vector>

namespace velmora::sounds {

constexpr int SampleRate = 48000;

// How loud a sound is on each channel of a stereo track.
struct Pan {
    double left = 1, right = 1;
    // For a place between the channels: -1 left, 0 centre, 1 right.
    static Pan At(double place);
};

// Interleaved samples being composed. A circular track wraps whatever sounds past its end back
// to its start, so a loop made on it repeats without a seam.
class Track {
public:
    enum class Ends { Cut, Wrap };

    Track(double seconds, int channels, Ends ends = Ends::Cut);

    int channels() const { return channelCount; }
    std::int64_t frames() const { return frameCount; }
    double seconds() const { return static_cast<double>(frameCount) / SampleRate; }
    const std::vector<float>& samples() const { return pcm; }

    // Adds value at frame, placed between the channels by pan (mono tracks ignore it).
    void Add(std::int64_t frame, double value, const Pan& pan = Pan());
    // Scales the whole track so its loudest sample is peak.
    void Normalise(double peak);
    // Tapers the first and last seconds of a cut track to silence.
    void FadeEdges(double in, double out);

private:
    int channelCount;
    std::int64_t frameCount;
    Ends ends;
    std::vector<float> pcm;
};

struct Note {
    double start = 0;  // seconds into the track
    double frequency = 440;
    double seconds = 0.3;  // until the note is silent
    double gain = 1;
    double pan = 0;
};

// A plucked string or struck bar: harmonics whose higher members die first. brightness 0..1
// sets how many harmonics sound and how strongly.
void Pluck(Track& track, const Note& note, double brightness);
// A small bell: inharmonic partials with long, uneven decays.
void Bell(Track& track, const Note& note);
// A soft sine tone sliding from frequency to toFrequency, swelling and fading out.
void Glide(Track& track, const Note& note, double toFrequency);
// Noise between lowHertz and highHertz (the note's frequency is not used); rise is the share
// of the length spent swelling before it dies away.
void Noise(Track& track, const Note& note, double lowHertz, double highHertz, double rise);
// A held, slightly detuned tone for chords: attack and release in seconds, inside its length.
void Pad(Track& track, const Note& note, double attack, double release);

}  // namespace velmora::sounds
