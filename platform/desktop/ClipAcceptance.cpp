/*
 * Judges an opened clip by its container and stream parameters, without decoding a picture.
 * Refusal checks the container, has DecoderRefusal check codecs and orientation, then checks
 * profile, pixel format and size. The first check that fails supplies the message, and an empty
 * string means the clip is accepted. Warnings is independent of both and lists what does not bar a
 * clip.
 */
#include "platform/desktop/ClipAcceptance.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstdint>
#include <string_view>

namespace velmora::ClipAcceptance {
namespace {

std::string CodecName(AVCodecID id) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    // Worded to follow "the video is" or "the sound is" in the callers' messages.
    if (descriptor == nullptr) return "of an unknown codec";
    return descriptor->long_name != nullptr ? descriptor->long_name : descriptor->name;
}

// The turn the stream's display matrix asks for, in whole degrees (0 without one); a
// mirrored picture counts as turned too.
int TurnOf(const AVStream& stream, bool& mirrored) {
    mirrored = false;
    std::size_t size = 0;
    const std::uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    // The display matrix is nine 32-bit integers, 36 bytes; shorter data is treated as no matrix.
    if (data == nullptr || size < 9 * sizeof(std::int32_t)) return 0;
    const auto* matrix = reinterpret_cast<const std::int32_t*>(data);
    // A negative determinant of the 2x2 part means a mirror image.
    const double a = matrix[0], b = matrix[1], c = matrix[3], d = matrix[4];
    // The entries are 16.16 fixed point, so 1.0 is 65536 and a product of two such entries is
    // 2^32, too large for 32-bit integers but exact in doubles. A horizontal flip has a = -65536
    // and d = 65536, which makes this negative.
    mirrored = a * d - b * c < 0;
    const double degrees = av_display_rotation_get(matrix);
    // NaN means a column of the 2x2 part is all zero; the determinant is then 0 as well, so the
    // clip counts as upright.
    if (std::isnan(degrees)) return 0;
    // Brings the angle into 0 to 359, as % keeps the sign: -90 becomes 270, and -0.3 rounds to 0.
    return static_cast<int>(((std::lround(degrees) % 360) + 360) % 360);
}

std::string ContainerName(const AVFormatContext& format) {
    if (format.iformat == nullptr) return "unknown";
    const char* name =
        format.iformat->long_name != nullptr ? format.iformat->long_name : format.iformat->name;
    return name != nullptr ? name : "unknown";
}

// The profiles every H.264 decoder of a player's device handles; Extended, 10-bit, 4:2:2 and
// 4:4:4 profiles are not among them.
bool AcceptedProfile(int profile) {
    switch (profile) {
        case FF_PROFILE_H264_BASELINE:
        case FF_PROFILE_H264_CONSTRAINED_BASELINE:
        case FF_PROFILE_H264_MAIN:
        case FF_PROFILE_H264_HIGH:
            return true;
        // A profile the library could not determine also ends up here and is refused.
        default:
            return false;
    }
}

std::string ProfileName(int profile) {
    const char* name = avcodec_profile_name(AV_CODEC_ID_H264, profile);
    return name != nullptr ? name : "number " + std::to_string(profile);
}

std::string Size(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::string DecoderRefusal(const AVFormatContext& format, int videoIndex, int audioIndex) {
    // Must come first, as the stream is indexed right after; Refusal also relies on it before its
    // own lookup.
    if (videoIndex < 0 || videoIndex >= static_cast<int>(format.nb_streams)) {
        return "the clip has no video stream";
    }
    const AVStream& pictures = *format.streams[videoIndex];
    if (pictures.codecpar->codec_id != AV_CODEC_ID_H264) {
        return "the video is " + CodecName(pictures.codecpar->codec_id) +
               ", not H.264 (the only video codec packages use)";
    }
    bool mirrored = false;
    const int turn = TurnOf(pictures, mirrored);
    if (turn != 0 || mirrored) {
        // A clip both mirrored and turned is reported only as mirrored.
        return std::string("the clip's pictures are ") +
               (mirrored ? "mirrored" : "turned by " + std::to_string(turn) + " degrees") +
               " by its metadata; packages hold upright pictures (encode them turned instead)";
    }
    // A clip without sound is fine: an index outside the streams skips the codec check.
    if (audioIndex >= 0 && audioIndex < static_cast<int>(format.nb_streams)) {
        const AVCodecID sound = format.streams[audioIndex]->codecpar->codec_id;
        if (sound != AV_CODEC_ID_AAC) {
            return "the sound is " + CodecName(sound) +
                   ", not AAC (the only sound codec packages use)";
        }
    }
    return {};
}

std::string Refusal(const AVFormatContext& format, int videoIndex, int audioIndex) {
    // The demuxer name is compared whole: FFmpeg gives its MP4 demuxer one comma-separated list of
    // names, not a plain "mp4".
    if (format.iformat == nullptr || std::string_view(format.iformat->name) != formatWhitelist) {
        return "the container is " + ContainerName(format) + ", not MP4";
    }
    // Past this point videoIndex is valid and the stream is H.264, which the profile check depends
    // on.
    if (std::string refusal = DecoderRefusal(format, videoIndex, audioIndex); !refusal.empty()) {
        return refusal;
    }
    const AVCodecParameters& video = *format.streams[videoIndex]->codecpar;
    if (!AcceptedProfile(video.profile)) {
        return "the H.264 profile is " + ProfileName(video.profile) +
               ", not Baseline, Main or High";
    }
    const auto pixels = static_cast<AVPixelFormat>(video.format);
    // YUVJ420P has the same layout as YUV420P but full-range values, so both pass.
    if (pixels != AV_PIX_FMT_YUV420P && pixels != AV_PIX_FMT_YUVJ420P) {
        const char* name = av_get_pix_fmt_name(pixels);
        return std::string("the pixel format is ") + (name != nullptr ? name : "unknown") +
               ", not yuv420p";
    }
    // The limits are inclusive: a side exactly at minimumSide or maximumSide passes.
    if (video.width < minimumSide || video.height < minimumSide || video.width > maximumSide ||
        video.height > maximumSide) {
        return "the picture is " + Size(video.width, video.height) + ", outside " +
               Size(minimumSide, minimumSide) + " to " + Size(maximumSide, maximumSide);
    }
    return {};
}

std::vector<std::string> Warnings(const AVFormatContext& format, int videoIndex, int audioIndex) {
    std::vector<std::string> warnings;
    if (videoIndex >= 0 && videoIndex < static_cast<int>(format.nb_streams)) {
        const AVCodecParameters& video = *format.streams[videoIndex]->codecpar;
        // 4:2:0 video keeps one colour sample for each 2x2 block, so a width of 641 makes 320 full
        // pairs with one column left over.
        if (video.width % 2 != 0 || video.height % 2 != 0) {
            warnings.push_back("the picture is " + Size(video.width, video.height) +
                               ": an odd side loses its last row or column of colour");
        }
    }
    if (audioIndex >= 0 && audioIndex < static_cast<int>(format.nb_streams)) {
        const int rate = format.streams[audioIndex]->codecpar->sample_rate;
        if (rate != mixerSampleRate) {
            warnings.push_back("the sound is at " + std::to_string(rate) +
                               " Hz: the mixer resamples it to " + std::to_string(mixerSampleRate) +
                               " Hz");
        }
    }
    return warnings;
}

}  // namespace velmora::ClipAcceptance
