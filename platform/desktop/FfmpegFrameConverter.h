#pragma once
// Turns a decoded FFmpeg picture into the game's VideoFrame: tightly packed I420 planes and/or
// tightly packed RGBA. libswscale writes whole vector blocks, so it may write past the end of
// a row (and of the last row) by up to a block; it only ever writes into an intermediate
// picture whose rows are padded and aligned as FFmpeg allocates them, and the rows are then
// copied into place. A 4:2:0 picture's planes are copied straight from the decoder.
//
// Threads: one converter per decoding thread (it keeps its scaler contexts and intermediate
// pictures between calls).

extern "C" {
struct AVFrame;
struct SwsContext;
}

#include "platform/media/VideoFrame.h"

namespace velmora {

// What a converted picture carries (see VideoFrame).
struct VideoPictureKinds {
    bool yuvPlanes = true;
    bool rgba = true;
};

class FfmpegFrameConverter {
public:
    FfmpegFrameConverter() = default;
    ~FfmpegFrameConverter();
    FfmpegFrameConverter(const FfmpegFrameConverter&) = delete;
    FfmpegFrameConverter& operator=(const FfmpegFrameConverter&) = delete;

    // The picture of decoded in the kinds asked for; a kind that cannot be converted (a pixel
    // format libswscale does not know) is left empty.
    VideoFrame Convert(const AVFrame& decoded, VideoPictureKinds kinds);

private:
    // One conversion to a fixed pixel format through a padded intermediate picture.
    struct Stage {
        SwsContext* scaler = nullptr;
        AVFrame* scratch = nullptr;
    };

    void CopyPlanes(const AVFrame& decoded, VideoFrame& out);
    void MakeRgba(const AVFrame& decoded, VideoFrame& out);
    // Scales decoded into the stage's intermediate picture in format; null on failure.
    static const AVFrame* Scale(Stage& stage, const AVFrame& decoded, int format);
    static void Release(Stage& stage);

    Stage toPlanes;
    Stage toRgba;
};

}  // namespace velmora
