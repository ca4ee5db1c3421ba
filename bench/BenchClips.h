#pragma once
// Clips for the decoding benchmarks, made with the ffmpeg command-line tool from its moving
// test picture into a temporary folder of their own (removed with the clip), kept as a file
// for the CLI and as bytes for our backend; and the CLI command that decodes one and discards
// the pictures, which the benchmarks time against ours.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::bench {

// An H.264 clip of `seconds` at `size` ("WIDTHxHEIGHT") and `fps`, encoded with the x264 preset
// given. bytes stays empty when the CLI could not make it.
struct BenchClip {
    std::filesystem::path folder;
    std::filesystem::path file;
    std::shared_ptr<std::vector<std::byte>> bytes;

    BenchClip(const std::string& benchName, const std::string& size, int fps, int seconds,
              const std::string& preset) {
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-" + benchName + "-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        file = folder / "clip.mp4";
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=" + size +
            ":r=" + std::to_string(fps) + ":d=" + std::to_string(seconds) +
            " -c:v libx264 -pix_fmt yuv420p -preset " + preset + " '" + file.string() + "'";
        if (std::system(command.c_str()) != 0) return;
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        bytes = std::make_shared<std::vector<std::byte>>(chars.size());
        std::memcpy(bytes->data(), chars.data(), chars.size());
    }
    BenchClip(const BenchClip&) = delete;
    BenchClip& operator=(const BenchClip&) = delete;
    ~BenchClip() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

// `ffmpeg -i clip -f null -`, quiet, on as many threads as it likes or on one.
inline std::string CliDecodeCommand(const std::filesystem::path& clip, bool oneThread) {
    return std::string("ffmpeg -hide_banner -loglevel error") + (oneThread ? " -threads 1" : "") +
           " -i '" + clip.string() + "' -f null - > /dev/null 2>&1";
}

}  // namespace velmora::bench
