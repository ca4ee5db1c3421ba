#include "tools/velmora-sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::sounds {

namespace {

constexpr double Pi = std::numbers::pi;
// Partials above this are left out: they would only add hiss on small speakers.
constexpr double HighestPartial = 12000;

// Rises from 0 to 1 over rise seconds on a raised cosine.
double Rise(double t, double rise) {
    if (rise <= 0 || t >= rise) return 1;
    if (t <= 0) return 0;
    return 0.5 - 0.5 * std::cos(Pi * t / rise);
}

// 1 until the last tail seconds of a note of the given length, then down to 0.
double Tail(double t, double length, double tail) {
    return Rise(length - t, tail);
}

std::int64_t FrameAt(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * SampleRate));
}

// A repeatable source of white noise in [-1, 1].
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state;
};

// A sine of fixed frequency made by turning a unit vector a fixed angle each sample: the same
// wave as sin(), at a fraction of its cost, which matters for twenty seconds of chords.
class Sine {
public:
    explicit Sine(double frequency)
        : stepCos(std::cos(2 * Pi * frequency / SampleRate)),
          stepSin(std::sin(2 * Pi * frequency / SampleRate)) {}
    // The value at the current sample; then moves on one sample.
    double Next() {
        double value = y;
        double turnedX = x * stepCos - y * stepSin;
        y = x * stepSin + y * stepCos;
        x = turnedX;
        return value;
    }

private:
    double stepCos, stepSin;
    double x = 1, y = 0;
};

// One-pole low-pass coefficient for a corner frequency.
double LowPassCoefficient(double hertz) {
    return 1.0 - std::exp(-2.0 * Pi * hertz / SampleRate);
}

}  // namespace

Track::Track(double seconds, int channels, Ends trackEnds)
    : channelCount(std::clamp(channels, 1, 2)),
      frameCount(std::max<std::int64_t>(1, FrameAt(seconds))),
      ends(trackEnds),
      pcm(static_cast<std::size_t>(frameCount * channelCount), 0.0f) {}

Pan Pan::At(double place) {
    // Equal power: a sound moved across keeps its loudness; the centre is full on both.
    double angle = (std::clamp(place, -1.0, 1.0) + 1) * Pi / 4;
    return {std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
}

void Track::Add(std::int64_t frame, double value, const Pan& pan) {
    if (ends == Ends::Wrap) {
        frame %= frameCount;
        if (frame < 0) frame += frameCount;
    } else if (frame < 0 || frame >= frameCount) {
        return;
    }
    auto at = static_cast<std::size_t>(frame * channelCount);
    if (channelCount == 1) {
        pcm[at] += static_cast<float>(value);
        return;
    }
    pcm[at] += static_cast<float>(value * pan.left);
    pcm[at + 1] += static_cast<float>(value * pan.right);
}

void Track::Normalise(double peak) {
    float loudest = 0;
    for (float sample : pcm) loudest = std::max(loudest, std::fabs(sample));
    if (loudest <= 0) return;
    auto scale = static_cast<float>(peak / loudest);
    for (float& sample : pcm) sample *= scale;
}

void Track::FadeEdges(double in, double out) {
    for (std::int64_t frame = 0; frame < frameCount; ++frame) {
        double t = static_cast<double>(frame) / SampleRate;
        double gain = Rise(t, in) * Tail(t, seconds(), out);
        if (gain >= 1) continue;
        for (int c = 0; c < channelCount; ++c) {
            pcm[static_cast<std::size_t>(frame * channelCount + c)] *= static_cast<float>(gain);
        }
    }
}

void Pluck(Track& track, const Note& note, double brightness) {
    const std::int64_t first = FrameAt(note.start);
    const std::int64_t frames = FrameAt(note.seconds);
    const int harmonics = std::max(1, static_cast<int>(2 + brightness * 10));
    const Pan pan = Pan::At(note.pan);
    for (int h = 1; h <= harmonics; ++h) {
        const double frequency = note.frequency * h;
        if (frequency > HighestPartial) break;
        const double amplitude = 1.0 / std::pow(h, 2.2 - 1.2 * brightness);
        // Higher harmonics ring shorter, which is what makes a pluck sound plucked.
        const double decay = note.seconds * 0.3 / (1 + 0.7 * (h - 1));
        const double fallPerSample = std::exp(-1.0 / (decay * SampleRate));
        Sine sine(frequency);
        double fall = 1;
        for (std::int64_t i = 0; i < frames; ++i, fall *= fallPerSample) {
            const double t = static_cast<double>(i) / SampleRate;
            const double envelope = Rise(t, 0.003) * fall * Tail(t, note.seconds, 0.02);
            track.Add(first + i, note.gain * amplitude * envelope * sine.Next(), pan);
        }
    }
}

void Bell(Track& track, const Note& note) {
    struct Partial {
        double ratio, amplitude, decayShare;
    };
    static constexpr Partial partials[] = {{1.0, 1.0, 0.45},
                                           {2.0, 0.45, 0.3},
                                           {2.76, 0.3, 0.22},
                                           {4.07, 0.16, 0.14},
                                           {5.43, 0.08, 0.1}};
    const Pan pan = Pan::At(note.pan);
    const std::int64_t first = FrameAt(note.start);
    const std::int64_t frames = FrameAt(note.seconds);
    for (const Partial& partial : partials) {
        const double frequency = note.frequency * partial.ratio;
        if (frequency > HighestPartial) continue;
        const double decay = note.seconds * partial.decayShare;
        const double fallPerSample = std::exp(-1.0 / (decay * SampleRate));
        Sine sine(frequency);
        double fall = 1;
        for (std::int64_t i = 0; i < frames; ++i, fall *= fallPerSample) {
            const double t = static_cast<double>(i) / SampleRate;
            const double envelope = Rise(t, 0.002) * fall * Tail(t, note.seconds, 0.03);
            track.Add(first + i, note.gain * partial.amplitude * envelope * sine.Next(), pan);
        }
    }
}

void Glide(Track& track, const Note& note, double toFrequency) {
    const Pan pan = Pan::At(note.pan);
    const std::int64_t first = FrameAt(note.start);
    const std::int64_t frames = FrameAt(note.seconds);
    double phase = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double share = t / note.seconds;
        // An even slide in pitch, not in hertz, is what the ear hears as straight.
        const double frequency = note.frequency * std::pow(toFrequency / note.frequency, share);
        phase += 2 * Pi * frequency / SampleRate;
        const double envelope = Rise(t, 0.012) * std::pow(1 - share, 1.4);
        const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase);
        track.Add(first + i, note.gain * envelope * tone, pan);
    }
}

void Noise(Track& track, const Note& note, double lowHertz, double highHertz, double rise) {
    const Pan pan = Pan::At(note.pan);
    const std::int64_t first = FrameAt(note.start);
    const std::int64_t frames = FrameAt(note.seconds);
    NoiseSource source(static_cast<std::uint32_t>(lowHertz * 31 + highHertz + note.start * 7919));
    const double low = LowPassCoefficient(lowHertz);
    const double high = LowPassCoefficient(highHertz);
    // Two poles above the band, one below: a swish, not a hiss.
    double belowLow = 0, belowHigh = 0, belowHighTwice = 0;
    const double swell = std::max(0.002, rise * note.seconds);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double white = source.Next();
        belowHigh += high * (white - belowHigh);
        belowHighTwice += high * (belowHigh - belowHighTwice);
        belowLow += low * (belowHighTwice - belowLow);
        const double band = belowHighTwice - belowLow;
        const double fall = t < swell ? 1 : std::exp(-(t - swell) / (0.3 * note.seconds));
        const double envelope = Rise(t, swell) * fall * Tail(t, note.seconds, 0.01);
        track.Add(first + i, note.gain * envelope * band, pan);
    }
}

void Pad(Track& track, const Note& note, double attack, double release) {
    struct Voice {
        double ratio, amplitude, detune, pan;
    };
    // Two voices a fraction of a hertz apart beat slowly, which keeps a held chord alive.
    static constexpr Voice voices[] = {
        {1, 1.0, -0.12, -0.35}, {1, 1.0, 0.12, 0.35}, {2, 0.22, 0.2, 0.2}, {3, 0.06, -0.3, -0.2}};
    const std::int64_t first = FrameAt(note.start);
    const std::int64_t frames = FrameAt(note.seconds);
    for (const Voice& voice : voices) {
        const Pan pan = Pan::At(note.pan + voice.pan);
        Sine sine(note.frequency * voice.ratio + voice.detune);
        for (std::int64_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            const double envelope = Rise(t, attack) * Tail(t, note.seconds, release);
            track.Add(first + i, note.gain * voice.amplitude * envelope * sine.Next(), pan);
        }
    }
}

}  // namespace velmora::sounds
