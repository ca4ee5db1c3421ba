#pragma once
// One opened clip for the video backend's worker: its pictures, decoded and converted in
// order from a frame sought, and its sound, placed on the feed ahead of the pictures. Refuses
// at open what a package never holds and the game could not play as meant: another container
// or codec, sound that is not AAC, pictures turned by the clip's metadata, an index that runs
// past the bytes. Pictures decode on one thread while that keeps the headroom aimed at (4x
// real time); once decoding falls behind it, the pictures go on over several threads (from
// the next picture, decoded again from the key frame before it).
//
// Threads: the decoding thread only.

extern "C" {
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
}

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/desktop/FfmpegClipInput.h"
#include "platform/desktop/FfmpegFrameConverter.h"
#include "platform/desktop/FfmpegSoundTrack.h"

namespace velmora {

class FfmpegAudioFeed;

// A decoded picture: frame `index` of lap `lap` of the clip (laps count the wraps of a
// looping clip since the last jump).
struct DecodedPicture {
    std::int64_t index = 0;
    std::int64_t lap = 0;
    VideoFrame frame;
};

class FfmpegClipDecoder {
public:
    // Pictures of at least this many pixels (1280x720) that fall behind decode on up to eight
    // threads (as many as the speed-up needs); smaller ones on two.
    static constexpr long ThreadedPixels = 1280L * 720L;
    // How much faster than real time decoding aims to run, by default.
    static constexpr double DefaultHeadroomAim = 4;
    // Pictures whose decoding time is averaged before it is judged.
    static constexpr int PaceWindow = 15;
    // How far the sound is decoded ahead of the latest picture.
    static constexpr double SoundLeadSeconds = 0.5;
    // ... and ahead of the first picture after a jump (the mixer reads a refresh at a time).
    static constexpr double FirstSoundLeadSeconds = 0.1;

    FfmpegClipDecoder(VideoPictureKinds kinds, double headroomAim)
        : kinds(kinds), headroomAim(headroomAim) {}
    ~FfmpegClipDecoder();
    FfmpegClipDecoder(const FfmpegClipDecoder&) = delete;
    FfmpegClipDecoder& operator=(const FfmpegClipDecoder&) = delete;

    // Success, or what is wrong with the clip. The clip's frame count and rate are its facts,
    // which decide its length.
    Status Open(std::span<const std::byte> bytes, double framesPerSecond, std::int64_t frameCount);

    bool HasAudio() const { return hasSound; }
    // The stream could not be read to its end (the file is cut short or damaged).
    bool Damaged() const { return damaged; }
    // The frame after the last picture decoded.
    std::int64_t Reached() const { return counted; }
    // The threads the pictures decode on now.
    int PictureThreads() const;
    // The threads a clip of `pixels` decodes on once it falls behind, to run `speedup` times
    // faster than on one.
    static int ThreadsFor(long pixels, double speedup);

    // Pictures (and sound) from frame `first` on come next, in lap 0; the feed starts again.
    void SeekTo(std::int64_t first, FfmpegAudioFeed& feed);
    // After the last picture: pictures (and sound) of the next lap from frame 0 on; the sound
    // follows on the feed's timeline.
    void Wrap();
    // The next picture at or after the frame sought, or nothing at the end of the stream (a
    // damaged stream ends where it cannot be read on).
    std::optional<DecodedPicture> Next(FfmpegAudioFeed& feed);

private:
    Status CheckStreams();
    // (Re)opens the picture decoder with `threads` threads.
    Status OpenPictures(int threads);
    // Counts a picture's decoding time; asks for threads when the pace misses the aim.
    void Pace(double seconds);
    // A file cut short (a broken download) still has its whole index when the index comes
    // first; its last samples then lie beyond the bytes there are.
    bool IndexRunsPastTheEnd(int streamIndex) const;
    std::int64_t IndexOf(const AVFrame* decoded);
    // The feed's timeline frame of clip time `seconds` in the current lap.
    std::int64_t TimelineAt(double seconds) const;
    void SeekPictures(std::int64_t first);

    VideoPictureKinds kinds;
    FfmpegClipInput input;
    FfmpegSoundTrack sound;
    FfmpegFrameConverter converter;
    AVCodecContext* video = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    bool hasSound = false;
    double fps = 30;
    std::int64_t frames = 0;
    double origin = 0;  // seconds of the picture stream's first timestamp
    std::int64_t discardBelow = 0;
    std::int64_t counted = 0;  // the index of a picture without a timestamp
    std::int64_t lap = 0;
    std::int64_t lapZero = 0;  // the feed's timeline frame of clip time 0 in lap 0
    double headroomAim = DefaultHeadroomAim;
    long pixels = 0;  // of a picture
    int pictureThreads = 1;
    int pacePictures = 0;
    double paceSeconds = 0;
    bool wantThreads = false;  // decoding fell behind: more threads at the next chance
    double neededSpeedup = 1;  // over one thread, to keep the aim
    bool firstAfterJump = true;
    bool draining = false;
    bool fresh = true;
    bool damaged = false;
};

}  // namespace velmora
