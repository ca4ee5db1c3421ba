#pragma once
// What the game's video decoder accepts, in one place, so that the packer refuses exactly the
// clips the game would refuse: an MP4 container, H.264 pictures of an accepted profile in
// 4:2:0 with sides of minimumSide to maximumSide pixels, and AAC sound (or none). The packer
// also warns on what plays but shows badly (odd sizes, sound the mixer resamples).
//
// Both functions read an opened libavformat context (avformat_find_stream_info done).
//
// Threads: any.

#include <string>
#include <vector>

struct AVFormatContext;

namespace velmora::ClipAcceptance {

// The only demuxer and decoders the game lets a clip's bytes reach.
inline constexpr const char* formatWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
inline constexpr const char* codecWhitelist = "h264,aac";

// Smaller pictures are not worth a clip and trip the colour converter; larger ones exceed
// what the window's streaming texture takes.
inline constexpr int minimumSide = 16;
inline constexpr int maximumSide = 4096;

// The rate the mixer plays at; sound at any other rate is resampled on the fly.
inline constexpr int mixerSampleRate = 48000;

// What the decoder itself refuses when it opens a clip: pictures other than H.264, pictures
// the metadata turns or mirrors (the window draws them as stored), sound other than AAC.
// Empty when it plays them.
std::string DecoderRefusal(const AVFormatContext& format, int videoIndex, int audioIndex);

// The reason the game will not play the clip, or empty when it will: what the decoder refuses,
// and what a package must not carry (another container, another profile or pixel format,
// sizes out of range). videoIndex and audioIndex are the best streams of their kind
// (negative: none).
std::string Refusal(const AVFormatContext& format, int videoIndex, int audioIndex);

// What plays but shows or sounds worse than it could (for an accepted clip).
std::vector<std::string> Warnings(const AVFormatContext& format, int videoIndex, int audioIndex);

}  // namespace velmora::ClipAcceptance
