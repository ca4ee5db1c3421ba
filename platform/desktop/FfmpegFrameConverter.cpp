/*
 * Builds a VideoFrame from a decoded picture in up to two independent passes, one for planes and
 * one for RGBA. A pass that needs another pixel format goes through Scale, which fills its stage's
 * scratch picture, and the rows are then copied out without their padding. Scaler and scratch stay
 * in the stage for the next picture, so what Scale returns holds only until the next call on that
 * stage.
 */
#include "platform/desktop/FfmpegFrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace velmora {

namespace {

// Copies the visible rows of one plane into a tightly packed destination.
void CopyRows(std::uint8_t* to, int toStride, const std::uint8_t* from, int fromStride,
              int rowBytes, int rows) {
    av_image_copy_plane(to, toStride, from, fromStride, rowBytes, rows);
}

}  // namespace

FfmpegFrameConverter::~FfmpegFrameConverter() {
    Release(toPlanes);
    Release(toRgba);
}

VideoFrame FfmpegFrameConverter::Convert(const AVFrame& decoded, VideoPictureKinds kinds) {
    VideoFrame out;
    out.width = decoded.width;
    out.height = decoded.height;
    if (out.width <= 0 || out.height <= 0) return out;
    if (kinds.yuvPlanes) CopyPlanes(decoded, out);
    if (kinds.rgba) MakeRgba(decoded, out);
    return out;
}

void FfmpegFrameConverter::CopyPlanes(const AVFrame& decoded, VideoFrame& out) {
    const AVFrame* source = &decoded;
    // Just this exact format skips the scaler: full-range AV_PIX_FMT_YUVJ420P is a different value
    // and is converted.
    if (decoded.format != AV_PIX_FMT_YUV420P) {
        source = Scale(toPlanes, decoded, AV_PIX_FMT_YUV420P);
        // Returning before the resize leaves yuv empty, which marks the kind as not converted.
        if (source == nullptr) return;
    }
    out.yuv.resize(out.YuvSize());
    // Y, U and V lie back to back: at 1280x720, Y takes 921600 bytes, so U starts at 921600 and V
    // at 1152000, after 230400 bytes of U.
    std::uint8_t* planes[3] = {out.yuv.data(), out.yuv.data() + out.LumaSize(),
                               out.yuv.data() + out.LumaSize() + out.ChromaSize()};
    const int widths[3] = {out.width, out.ChromaWidth(), out.ChromaWidth()};
    const int heights[3] = {out.height, out.ChromaHeight(), out.ChromaHeight()};
    for (int p = 0; p < 3; ++p) {
        CopyRows(planes[p], widths[p], source->data[p], source->linesize[p], widths[p], heights[p]);
    }
}

void FfmpegFrameConverter::MakeRgba(const AVFrame& decoded, VideoFrame& out) {
    const AVFrame* source = Scale(toRgba, decoded, AV_PIX_FMT_RGBA);
    if (source == nullptr) return;
    const int rowBytes = out.width * 4;
    out.pixels.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(out.height));
    CopyRows(out.pixels.data(), rowBytes, source->data[0], source->linesize[0], rowBytes,
             out.height);
}

const AVFrame* FfmpegFrameConverter::Scale(Stage& stage, const AVFrame& decoded, int format) {
    const auto target = static_cast<AVPixelFormat>(format);
    // Gives back the same context while sizes and formats match; otherwise it frees the old one,
    // so the result must replace the stored pointer even when it is null.
    stage.scaler = sws_getCachedContext(
        stage.scaler, decoded.width, decoded.height, static_cast<AVPixelFormat>(decoded.format),
        decoded.width, decoded.height, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (stage.scaler == nullptr) return nullptr;
    AVFrame*& scratch = stage.scratch;
    // The scratch format needs no comparison, since each stage is used with one target format.
    if (scratch == nullptr || scratch->width != decoded.width ||
        scratch->height != decoded.height) {
        av_frame_free(&scratch);
        scratch = av_frame_alloc();
        if (scratch == nullptr) return nullptr;
        scratch->format = target;
        scratch->width = decoded.width;
        scratch->height = decoded.height;
        // Alignment 0 lets FFmpeg pick what this processor's vector code needs; the buffers
        // also get the padding past their end that libswscale's wide writes rely on.
        if (av_frame_get_buffer(scratch, 0) < 0) {
            av_frame_free(&scratch);
            return nullptr;
        }
    }
    const int rows = sws_scale(stage.scaler, decoded.data, decoded.linesize, 0, decoded.height,
                               scratch->data, scratch->linesize);
    // Fewer rows than the picture has means the conversion failed, and the scratch may still hold
    // parts of an earlier picture.
    return rows == decoded.height ? scratch : nullptr;
}

void FfmpegFrameConverter::Release(Stage& stage) {
    sws_freeContext(stage.scaler);
    stage.scaler = nullptr;
    av_frame_free(&stage.scratch);
}

}  // namespace velmora
