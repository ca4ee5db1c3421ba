/*
 * Makes test clips by running the ffmpeg tool through the shell and keeps the resulting bytes in
 * memory, so later requests for a clip skip the encoding. NumberedClip draws the frame number as
 * light and dark stripes and NumberIn reads it back, so the two must agree on stripe count and
 * order. DirectPlayback hands such bytes to a backend and steps it until it is prepared.
 */
#include "FfmpegClips.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>

namespace velmora::testing {

namespace fs = std::filesystem;

bool HaveFfmpeg() {
    static const bool found = std::system("ffmpeg -version > /dev/null 2>&1") == 0;
    return found;
}

Bytes MadeClip(const std::string& fileName, const std::string& inputsAndOptions) {
    static std::mutex mutex;
    static std::map<std::string, Bytes> made;
    std::lock_guard lock(mutex);
    // The file name alone is the key, so it must differ whenever the options do. A failed run is
    // stored as null and not tried again.
    auto found = made.find(fileName);
    if (found != made.end()) return found->second;
    std::random_device seed;
    fs::path folder = fs::temp_directory_path() / ("velmora-media-" + std::to_string(seed()));
    fs::create_directories(folder);
    fs::path file = folder / fileName;
    std::string command =
        "ffmpeg -hide_banner -loglevel error -y " + inputsAndOptions + " '" + file.string() + "'";
    Bytes result;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
        result = std::make_shared<std::vector<std::byte>>(chars.size());
        std::memcpy(result->data(), chars.data(), chars.size());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    made[fileName] = result;
    return result;
}

// Seven stripes tell frames 0 to 127 apart; frame 5, binary 101, lights stripes 0 and 2.
Bytes NumberedClip(int frames) {
    const std::string seconds = std::to_string(frames / 30.0);
    return MadeClip("numbered-" + std::to_string(frames) + ".mp4",
                    "-f lavfi -i \"color=c=black:s=320x180:r=30:d=" + seconds +
                        ",format=yuv420p,"
                        "geq=lum='if(mod(floor(N/pow(2,floor(X*7/W))),2),235,16)':cb=128:cr=128\""
                        " -c:v libx264 -pix_fmt yuv420p -preset veryfast -g 20");
}

std::int64_t NumberIn(const VideoFrame& picture) {
    if (!picture.HasPlanes()) return -1;
    std::int64_t number = 0;
    for (int bit = 0; bit < 7; ++bit) {
        // The middle of the stripe, away from edges that lossy compression blurs: at width 320,
        // stripe 0 is read at x = 22 and stripe 6 at 297.
        const int x = (2 * bit + 1) * picture.width / 14;
        const std::size_t at =
            static_cast<std::size_t>(picture.height / 2) * static_cast<std::size_t>(picture.width) +
            static_cast<std::size_t>(x);
        if (picture.PlaneY()[at] > 128) number |= std::int64_t{1} << bit;
    }
    return number;
}

// `bytes` must not be null: it is dereferenced for the data and passed again as the owner that
// keeps the data alive.
DirectPlayback::DirectPlayback(const std::string& name, std::int64_t frames, double fps,
                               const Bytes& bytes, VideoPictureKinds kinds) {
    backend.SetWaitForPictures(true);
    backend.SetPictureKinds(kinds);
    backend.SetClip(VideoClip::Create({name, frames, fps, 0}, *bytes, bytes));
}

bool DirectPlayback::PrepareNow() {
    backend.Prepare();
    // Advancing by 0 seconds gives the backend a turn without playing time, and the limit of ten
    // keeps a stuck clip from hanging the test.
    for (int call = 0; call < 10 && !backend.IsPrepared(); ++call) {
        if (!Advance(0).error.empty()) return false;
    }
    return backend.IsPrepared();
}

}  // namespace velmora::testing
