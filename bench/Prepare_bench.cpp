// How long preparing a clip takes on our FFmpeg backend (opening it and decoding its first
// picture, on the worker thread, up to the picture published) against the least libav itself
// needs for the same: open the same bytes through a custom AVIO context, read the streams'
// facts, open the H.264 decoder and decode the first picture, on the calling thread, with no
// colour conversion. The clip: three seconds of 640x360 H.264 with AAC sound at 30 fps, made
// with the ffmpeg CLI in a temporary folder. `ratio` is ours over libav's (aim: at most 1.5).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/core/Log.h"
#include "platform/desktop/FfmpegMemoryReader.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoOutput.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::shared_ptr<std::vector<std::byte>> MakeClip() {
    fs::path folder = fs::temp_directory_path() /
                      ("velmora-prepare-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    fs::path file = folder / "clip.mp4";
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=640x360:r=30:d=3"
        " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=3"
        " -c:v libx264 -pix_fmt yuv420p -preset medium -c:a aac -shortest '" +
        file.string() + "'";
    std::shared_ptr<std::vector<std::byte>> bytes;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        bytes = std::make_shared<std::vector<std::byte>>(chars.size());
        std::memcpy(bytes->data(), chars.data(), chars.size());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return bytes;
}

const std::shared_ptr<std::vector<std::byte>>& TheClip() {
    static std::shared_ptr<std::vector<std::byte>> bytes = MakeClip();
    return bytes;
}

// Seconds from the call to the first picture published; negative on failure.
double PrepareOurs(const std::shared_ptr<std::vector<std::byte>>& bytes) {
    FfmpegVideoBackend backend;
    backend.SetWaitForPictures(true);  // Advance sleeps on the worker instead of spinning
    VideoOutput output;
    const auto start = Clock::now();
    backend.SetClip(VideoClip::Create({"bench", 90, 30, 0}, *bytes, bytes));
    backend.Prepare();
    for (int call = 0; call < 100 && !backend.IsPrepared(); ++call) {
        if (!backend.Advance(0, output).error.empty()) return -1;
    }
    const auto end = Clock::now();
    if (!backend.IsPrepared() || !output.frame().HasPixels()) return -1;
    return std::chrono::duration<double>(end - start).count();
}

// Seconds to open the bytes with libav and decode the first picture; negative on failure.
double FirstPictureWithLibav(const std::vector<std::byte>& bytes) {
    const auto start = Clock::now();
    FfmpegMemoryReader reader = FfmpegMemoryReader::Over(bytes);
    constexpr int bufferSize = 32 * 1024;
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(bufferSize));
    AVIOContext* io = avio_alloc_context(buffer, bufferSize, 0, &reader, &FfmpegMemoryReader::Read,
                                         nullptr, &FfmpegMemoryReader::Seek);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVCodecContext* video = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool decoded = false;
    if (avformat_open_input(&format, nullptr, nullptr, nullptr) == 0 &&
        avformat_find_stream_info(format, nullptr) >= 0) {
        const AVCodec* codec = nullptr;
        int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (index >= 0 && codec != nullptr) {
            video = avcodec_alloc_context3(codec);
            if (avcodec_parameters_to_context(video, format->streams[index]->codecpar) >= 0 &&
                avcodec_open2(video, codec, nullptr) == 0) {
                while (!decoded && av_read_frame(format, packet) >= 0) {
                    if (packet->stream_index == index) avcodec_send_packet(video, packet);
                    av_packet_unref(packet);
                    decoded = avcodec_receive_frame(video, frame) == 0;
                }
            }
        }
    }
    const auto end = Clock::now();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avformat_close_input(&format);
    av_freep(&io->buffer);
    avio_context_free(&io);
    return decoded ? std::chrono::duration<double>(end - start).count() : -1;
}

void BM_PrepareAgainstFirstPictureWithLibav(benchmark::State& state) {
    Log::SetEcho(false);
    const auto& bytes = TheClip();
    if (!bytes) {
        state.SkipWithError("the ffmpeg command-line tool could not make the clip");
        return;
    }
    double ours = 0, libav = 0;
    for (auto _ : state) {
        const double prepare = PrepareOurs(bytes);
        const double first = FirstPictureWithLibav(*bytes);
        if (prepare < 0 || first < 0) {
            state.SkipWithError("a clip could not be opened");
            return;
        }
        ours += prepare;
        libav += first;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] = 1000 * ours / iterations;
    state.counters["libav_first_picture_ms"] = 1000 * libav / iterations;
    state.counters["ratio"] = ours / libav;
}

BENCHMARK(BM_PrepareAgainstFirstPictureWithLibav)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
