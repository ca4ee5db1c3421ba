#include "platform/desktop/WavClipLoader.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace velmora {

namespace fs = std::filesystem;

WavClipLoader::WavClipLoader(fs::path soundFolder, int sampleRate)
    : folder(std::move(soundFolder)), rate(sampleRate) {}

bool WavClipLoader::PlainName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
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
    IoResult<AudioClipRef> read = Read(file, name, rate);
    if (!read) {
        Log::Error("Sound file " + file.string() + " cannot be read (" + read.Error() +
                   "); it plays silent");
        return nullptr;
    }
    return read.Value();
}

IoResult<AudioClipRef> WavClipLoader::Read(const fs::path& file, std::string name,
                                           int sampleRate) {
    using Result = IoResult<AudioClipRef>;
    if (sampleRate < 1) return Result::Failure("a sample rate must be positive");
    SDL_AudioSpec format{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &format, &raw, &length) == nullptr) {
        return Result::Failure(std::string("not a WAV file SDL reads: ") + SDL_GetError());
    }
    // The file's buffer is SDL's; it is freed on every path out.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    // Past the rates any recording uses, a header is more likely damaged than exotic.
    constexpr int highestRate = 768000;
    if (format.channels < 1 || format.freq < 1 || format.freq > highestRate) {
        return Result::Failure("the WAV file names no usable channel count or sample rate");
    }
    // SDL's stream counts bytes in an int, so the float samples must fit in one with room.
    const double sampleBytes = SDL_AUDIO_BITSIZE(format.format) / 8.0;
    const double convertedBytes = length / sampleBytes * sizeof(float) * sampleRate / format.freq;
    if (convertedBytes > SDL_MAX_SINT32 / 2.0) {
        return Result::Failure("the WAV file is too long for a sound clip");
    }
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_F32SYS,
                           format.channels, sampleRate),
        &SDL_FreeAudioStream);
    if (!stream) {
        return Result::Failure(std::string("the WAV format cannot be converted: ") +
                               SDL_GetError());
    }
    // SDL's resampler holds back the last few hundred frames even when flushed, which would
    // cut the end off every sound not already at the mixer's rate. A tenth of a second of
    // silence after the samples carries them out; the result is cut back to its true length.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    const std::vector<Uint8> silence(
        static_cast<std::size_t>(frameBytes) * static_cast<std::size_t>(format.freq / 10 + 1),
        format.silence);
    const auto frames = static_cast<std::int64_t>(length / static_cast<Uint32>(frameBytes));
    const auto convertedFrames = static_cast<std::size_t>(
        (frames * static_cast<std::int64_t>(sampleRate) + format.freq / 2) / format.freq);
    if (SDL_AudioStreamPut(stream.get(), raw, static_cast<int>(length)) != 0 ||
        SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return Result::Failure(std::string("the WAV samples cannot be converted: ") +
                               SDL_GetError());
    }
    std::vector<float> samples(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                               sizeof(float));
    int got = SDL_AudioStreamGet(stream.get(), samples.data(),
                                 static_cast<int>(samples.size() * sizeof(float)));
    if (got < 0) {
        return Result::Failure(std::string("the WAV samples cannot be converted: ") +
                               SDL_GetError());
    }
    samples.resize(std::min(static_cast<std::size_t>(got) / sizeof(float),
                            convertedFrames * format.channels));
    samples.resize(samples.size() - samples.size() % format.channels);
    if (samples.empty()) return Result::Failure("the WAV file holds no samples");
    AudioClipRef clip =
        AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate, format.channels);
    if (!clip) return Result::Failure("the WAV samples make no clip");
    return Result::Success(clip);
}

AudioClipLibrary::Loader WavClipLoader::LibraryLoader(fs::path folder) {
    auto loader = std::make_shared<WavClipLoader>(std::move(folder));
    return [loader](const std::string& name) { return loader->Load(name); };
}

fs::path WavClipLoader::DemoSoundsFolder() {
    return fs::path(VELMORA_SOURCE_DIR) / "build" / "demo-sounds";
}

}  // namespace velmora
