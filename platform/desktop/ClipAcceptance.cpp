#include "platform/desktop/ClipAcceptance.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <string_view>

namespace velmora::ClipAcceptance {
namespace {

std::string CodecName(AVCodecID id) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
    if (descriptor == nullptr) return "of an unknown codec";
    return descriptor->long_name != nullptr ? descriptor->long_name : descriptor->name;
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

std::string Refusal(const AVFormatContext& format, int videoIndex, int audioIndex) {
    if (format.iformat == nullptr || std::string_view(format.iformat->name) != formatWhitelist) {
        return "the container is " + ContainerName(format) + ", not MP4";
    }
    if (videoIndex < 0 || videoIndex >= static_cast<int>(format.nb_streams)) {
        return "the clip has no video stream";
    }
    const AVCodecParameters& video = *format.streams[videoIndex]->codecpar;
    if (video.codec_id != AV_CODEC_ID_H264) {
        return "the video is " + CodecName(video.codec_id) + ", not H.264";
    }
    if (!AcceptedProfile(video.profile)) {
        return "the H.264 profile is " + ProfileName(video.profile) +
               ", not Baseline, Main or High";
    }
    const auto pixels = static_cast<AVPixelFormat>(video.format);
    if (pixels != AV_PIX_FMT_YUV420P && pixels != AV_PIX_FMT_YUVJ420P) {
        const char* name = av_get_pix_fmt_name(pixels);
        return std::string("the pixel format is ") + (name != nullptr ? name : "unknown") +
               ", not yuv420p";
    }
    if (video.width < minimumSide || video.height < minimumSide || video.width > maximumSide ||
        video.height > maximumSide) {
        return "the picture is " + Size(video.width, video.height) + ", outside " +
               Size(minimumSide, minimumSide) + " to " + Size(maximumSide, maximumSide);
    }
    if (audioIndex >= 0 && audioIndex < static_cast<int>(format.nb_streams)) {
        const AVCodecParameters& audio = *format.streams[audioIndex]->codecpar;
        if (audio.codec_id != AV_CODEC_ID_AAC) {
            return "the sound is " + CodecName(audio.codec_id) + ", not AAC";
        }
    }
    return {};
}

std::vector<std::string> Warnings(const AVFormatContext& format, int videoIndex, int audioIndex) {
    std::vector<std::string> warnings;
    if (videoIndex >= 0 && videoIndex < static_cast<int>(format.nb_streams)) {
        const AVCodecParameters& video = *format.streams[videoIndex]->codecpar;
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
