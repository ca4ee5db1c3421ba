/*
 * Turns a sound name into a decoded clip. Load checks the name, the folder and the file in that
 * order, then hands the path to the static Read, which takes the whole file into memory and passes
 * the bytes to the mixer's decoder. A failure in Load ends as a null clip, whereas Read returns
 * the reason and logs nothing. LibraryLoader wraps one loader in a function object for the clip
 * library.
 */
#include "platform/desktop/WavClipLoader.h"

#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/InstallLayout.h"
#include "platform/core/Log.h"

namespace velmora {

namespace fs = std::filesystem;

WavClipLoader::WavClipLoader(fs::path soundFolder, int sampleRate)
    : folder(std::move(soundFolder)), rate(sampleRate) {}

bool WavClipLoader::PlainName(const std::string& name) {
    // The cap counts the name without its extension. An empty name would otherwise become the file
    // ".wav".
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        // Only ASCII passes, whatever the locale: "step_01" is plain, while "a.b" and "../a" fail
        // at their first dot.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

AudioClipRef WavClipLoader::Load(const std::string& name) {
    if (!PlainName(name)) {
        Log::Error("Sound \"" + name + "\" is not a plain file name; it plays silent");
        return nullptr;
    }
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        // The folder is looked for again on each call, so sounds load once it appears; only the
        // log line is held back.
        if (!folderReported) {
            Log::Error("Sound folder " + folder.string() +
                       " is missing; the sounds play silent (scripts/setup.sh makes them)");
            folderReported = true;
        }
        return nullptr;
    }
    const fs::path file = folder / (name + ".wav");
    if (!fs::is_regular_file(file, error)) {
        Log::Error("Sound file " + file.string() + " is missing; it plays silent");
        return nullptr;
    }
    Result<AudioClipRef> read = Read(file, name, rate);
    if (!read) {
        Log::Error("Sound file " + file.string() + " cannot be read (" + read.Error() +
                   "); it plays silent");
        return nullptr;
    }
    return read.Value();
}

Result<AudioClipRef> WavClipLoader::Read(const fs::path& file, std::string name, int sampleRate) {
    using Result = velmora::Result<AudioClipRef>;
    if (sampleRate < 1) return Result::Failure("a sample rate must be positive");
    std::ifstream in(file, std::ios::binary);
    // A file that did not open yields no bytes here and leaves the stream's fail bit set, which
    // the test below turns into a failure.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The caller's message names the file already; the place is for callers that point at it.
    if (!in.good() && !in.eof()) return Failure("the file cannot be read", file.string());
    return SdlAudioMixer::DecodeWav(std::move(name), std::as_bytes(std::span(bytes)), sampleRate);
}

AudioClipLibrary::Loader WavClipLoader::LibraryLoader(fs::path folder) {
    // The returned function and its copies share this one loader, so folderReported carries over
    // from one sound to the next.
    auto loader = std::make_shared<WavClipLoader>(std::move(folder));
    return [loader](const std::string& name) { return loader->Load(name); };
}

fs::path WavClipLoader::DemoSoundsFolder() {
    return InstallLayout::DemoSoundsFolder();
}

}  // namespace velmora
