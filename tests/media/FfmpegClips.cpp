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

DirectPlayback::DirectPlayback(const std::string& name, std::int64_t frames, double fps,
                               const Bytes& bytes, VideoPictureKinds kinds) {
    backend.SetWaitForPictures(true);
    backend.SetPictureKinds(kinds);
    backend.SetClip(VideoClip::Create({name, frames, fps, 0}, *bytes, bytes));
}

bool DirectPlayback::PrepareNow() {
    backend.Prepare();
    for (int call = 0; call < 10 && !backend.IsPrepared(); ++call) {
        if (!Advance(0).error.empty()) return false;
    }
    return backend.IsPrepared();
}

}  // namespace velmora::testing
