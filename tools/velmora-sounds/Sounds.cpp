#include "tools/velmora-sounds/Sounds.h"

#include <cmath>
#include <utility>

namespace velmora::sounds {

namespace {

// Cues peak a little below full scale, since they play over the video's own sound; the music
// sits under everything.
constexpr double CuePeak = 0.6;
constexpr double MusicPeak = 0.42;

// The frequency of a note by its number on the usual keyboard numbering (69 is the A at 440).
double Key(int number) {
    return 440.0 * std::pow(2.0, (number - 69) / 12.0);
}

Sound Cue(std::string name, Track track) {
    track.FadeEdges(0.001, 0.01);
    track.Normalise(CuePeak);
    return {std::move(name), std::move(track)};
}

// A soft click: a breath of bright noise over a very short high pluck.
void Click(Track& track, double at, double pitch, double gain) {
    Noise(track, {at, 0, 0.014, gain * 0.5}, 2000, 7000, 0.1);
    Pluck(track, {at, pitch, 0.05, gain}, 0.5);
}

// Game screen: a tool is picked. A short, warm pluck.
Track Item() {
    Track track(0.26, 1);
    Pluck(track, {0, Key(79), 0.25, 1}, 0.55);
    Pluck(track, {0, Key(67), 0.25, 0.4}, 0.3);
    return track;
}

// A zone opens: two chime notes going up a fifth.
Track OpenZone() {
    Track track(0.55, 1);
    Bell(track, {0, Key(76), 0.45, 0.8});
    Bell(track, {0.08, Key(83), 0.45, 1});
    return track;
}

// A zone closes: the same two notes coming down, softer and shorter.
Track CloseZone() {
    Track track(0.45, 1);
    Bell(track, {0, Key(83), 0.35, 0.7});
    Bell(track, {0.07, Key(76), 0.38, 1});
    return track;
}

// An intensity is chosen: a quick strummed major chord.
Track Power() {
    Track track(0.55, 1);
    const int chord[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Pluck(track, {0.025 * i, Key(chord[i]), 0.5, 0.8}, 0.7);
    return track;
}

// The stamina circle falls: a soft falling bloop with a low pluck under it.
Track MinusLive() {
    Track track(0.4, 1);
    Glide(track, {0, 440, 0.38, 1}, 233);
    Pluck(track, {0.02, Key(57), 0.3, 0.5}, 0.2);
    return track;
}

// The multiplier is applied: a sparkling arpeggio up two octaves.
Track Multiply() {
    Track track(0.7, 1);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) Bell(track, {0.055 * i, Key(notes[i]), 0.5, 0.5 + 0.15 * i});
    return track;
}

// The bars start to move: a rising swish with a tone climbing inside it.
Track ChangeBar() {
    Track track(0.45, 1);
    Noise(track, {0, 0, 0.42, 0.9}, 500, 4000, 0.55);
    Glide(track, {0, 330, 0.42, 0.45}, 660);
    return track;
}

// The roulette is thrown: ticks that slow down as the wheel runs out of speed (an even
// deceleration from 2400 units a second, one tick every 120 units).
Track Roulette() {
    constexpr double speed = 2400, deceleration = 1000, spacing = 120;
    Track track(2.05, 1);
    for (int k = 0; k * spacing < speed * speed / (2 * deceleration); ++k) {
        double distance = k * spacing;
        double at = (speed - std::sqrt(speed * speed - 2 * deceleration * distance)) / deceleration;
        Pluck(track, {at, k % 2 == 0 ? 2100.0 : 1750.0, 0.04, 0.7}, 0.6);
        Noise(track, {at, 0, 0.012, 0.35}, 2500, 9000, 0.1);
    }
    return track;
}

// The roulette has settled: a clear two-tone ding.
Track StopRoulette() {
    Track track(0.8, 1);
    Click(track, 0, 1800, 0.3);
    Bell(track, {0.005, Key(81), 0.75, 1});
    Bell(track, {0.005, Key(88), 0.7, 0.35});
    return track;
}

// Menu: the main buttons. A soft click on a low wooden note.
Track MainButton() {
    Track track(0.16, 1);
    Click(track, 0, 1320, 0.5);
    Pluck(track, {0, Key(64), 0.15, 0.8}, 0.35);
    return track;
}

// The other buttons: a lighter, higher click.
Track AnotherButton() {
    Track track(0.13, 1);
    Click(track, 0, 1760, 0.5);
    Pluck(track, {0, Key(71), 0.12, 0.6}, 0.4);
    return track;
}

// A toggle flips: tick, then a lower tock.
Track Toggle() {
    Track track(0.15, 1);
    Click(track, 0, 1500, 0.8);
    Click(track, 0.065, 1100, 0.7);
    return track;
}

// A window slides open: a swish going up.
Track OpenAbout() {
    Track track(0.48, 1);
    Noise(track, {0, 0, 0.45, 1}, 400, 3000, 0.6);
    Glide(track, {0, 392, 0.45, 0.35}, 784);
    return track;
}

// A window slides shut: a swish going down.
Track CloseAbout() {
    Track track(0.45, 1);
    Noise(track, {0, 0, 0.42, 1}, 300, 2200, 0.3);
    Glide(track, {0, 700, 0.42, 0.35}, 350);
    return track;
}

// A photo opens full size: a shutter, two quick clacks with a little body.
Track PhotoClick1() {
    Track track(0.2, 1);
    Noise(track, {0, 0, 0.04, 1}, 800, 6000, 0.05);
    Pluck(track, {0, 520, 0.06, 0.5}, 0.3);
    Noise(track, {0.075, 0, 0.05, 0.8}, 600, 5000, 0.05);
    Pluck(track, {0.075, 440, 0.08, 0.45}, 0.3);
    return track;
}

// A locked photo is tapped: two dull low notes, a gentle "not yet".
Track PhotoClick2() {
    Track track(0.4, 1);
    Pluck(track, {0, Key(55), 0.2, 1}, 0.15);
    Pluck(track, {0.13, Key(54), 0.25, 0.9}, 0.15);
    return track;
}

// A photo is bought: the two rising notes of a coin.
Track PhotoClick3() {
    Track track(0.62, 1);
    Bell(track, {0, Key(83), 0.1, 0.8});
    Bell(track, {0.08, Key(88), 0.52, 1});
    return track;
}

// The carousel snaps to a photo: a soft page swish ending in a light tick.
Track Alboum() {
    Track track(0.24, 1);
    Noise(track, {0, 0, 0.2, 0.9}, 800, 4500, 0.5);
    Pluck(track, {0.17, 2400, 0.05, 0.25}, 0.5);
    return track;
}

// The menu music: four slow chords (IV, iii, ii, I in C), each held two bars at 96 beats a
// minute, with a quiet plucked arpeggio and a soft bass. It is made on a circular track, so
// the last chord's release flows into the first chord and the loop has no seam.
Track MenuMusic() {
    struct Chord {
        int bass;
        int pad[4];
        int arpeggio[4];
    };
    static constexpr Chord chords[] = {
        {41, {53, 60, 64, 69}, {69, 72, 76, 77}},  // F major seventh
        {40, {52, 59, 62, 67}, {67, 71, 74, 76}},  // E minor seventh
        {38, {50, 57, 60, 65}, {65, 69, 72, 74}},  // D minor seventh
        {36, {48, 55, 59, 64}, {64, 67, 71, 74}},  // C major seventh
    };
    // Which arpeggio note sounds on each beat of a chord; -1 rests.
    static constexpr int pattern[] = {0, 1, 2, 3, 2, 1, 3, -1};
    constexpr double chordSeconds = MusicSeconds / 4;
    constexpr double beat = chordSeconds / 8;

    Track track(MusicSeconds, 2, Track::Ends::Wrap);
    for (int c = 0; c < 4; ++c) {
        const Chord& chord = chords[c];
        const double start = c * chordSeconds;
        // The pad swells in a little early and lingers, so the chords overlap.
        for (int i = 0; i < 4; ++i) {
            Pad(track, {start - 0.4, Key(chord.pad[i]), chordSeconds + 1.6, 0.11, -0.3 + 0.2 * i},
                1.4, 2.0);
        }
        Pad(track, {start, Key(chord.bass), chordSeconds + 0.8, 0.3, 0}, 0.25, 1.6);
        for (int b = 0; b < 8; ++b) {
            if (pattern[b] < 0) continue;
            Pluck(track,
                  {start + b * beat, Key(chord.arpeggio[pattern[b]]), 1.8, 0.16,
                   b % 2 == 0 ? -0.45 : 0.45},
                  0.25);
        }
    }
    track.Normalise(MusicPeak);
    return track;
}

}  // namespace

std::vector<Sound> MakeAllSounds() {
    std::vector<Sound> sounds;
    sounds.push_back(Cue("item", Item()));
    sounds.push_back(Cue("open_zone", OpenZone()));
    sounds.push_back(Cue("close_zone", CloseZone()));
    sounds.push_back(Cue("power", Power()));
    sounds.push_back(Cue("minus_live", MinusLive()));
    sounds.push_back(Cue("multiply", Multiply()));
    sounds.push_back(Cue("change_bar", ChangeBar()));
    sounds.push_back(Cue("roulette", Roulette()));
    sounds.push_back(Cue("stop_roulette", StopRoulette()));
    sounds.push_back(Cue("main_button", MainButton()));
    sounds.push_back(Cue("another_button", AnotherButton()));
    sounds.push_back(Cue("toggle", Toggle()));
    sounds.push_back(Cue("open_about", OpenAbout()));
    sounds.push_back(Cue("close_about", CloseAbout()));
    sounds.push_back(Cue("photo_click_1", PhotoClick1()));
    sounds.push_back(Cue("photo_click_2", PhotoClick2()));
    sounds.push_back(Cue("photo_click_3", PhotoClick3()));
    sounds.push_back(Cue("alboum", Alboum()));
    sounds.push_back({"main_menu_music", MenuMusic()});
    return sounds;
}

}  // namespace velmora::sounds
