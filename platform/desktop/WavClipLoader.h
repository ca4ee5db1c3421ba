#pragma once
// Reads sound clips from WAV files, one file per clip: <folder>/<name>.wav. The mixer's WAV
// decoder (any format SDL_LoadWAV knows) converts it to float samples at the mixer's rate, so
// the mixer only has to interpolate for pitch. The channel count is kept: mono cues stay mono.
//
// A missing or unreadable file is reported in one log line that names it, and the clip is
// not given (AudioClipLibrary then falls back to the facts-only clip, which plays silent).
// A folder that is missing altogether is reported once, not once per sound.
//
// Threads: main thread only (the log is).

#include <filesystem>
#include <string>

#include "platform/core/Result.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipLibrary.h"

namespace velmora {

class WavClipLoader {
public:
    explicit WavClipLoader(std::filesystem::path folder,
                           int sampleRate = SdlAudioMixer::SampleRate);

    // The clip of <folder>/<name>.wav, or null after logging why. A name is a plain file stem
    // (letters, digits, '_' and '-'), so no name can reach outside the folder.
    AudioClipRef Load(const std::string& name);

    // The file as float samples at sampleRate, named name. Fails with the reason.
    static Result<AudioClipRef> Read(const std::filesystem::path& file, std::string name,
                                     int sampleRate = SdlAudioMixer::SampleRate);

    // A loader for AudioClipLibrary::SetLoader that reads from folder.
    static AudioClipLibrary::Loader LibraryLoader(std::filesystem::path folder);

    // Where the placeholder sounds are: build/demo-sounds of the source tree, where setup
    // writes them, or the installed game's (see InstallLayout).
    static std::filesystem::path DemoSoundsFolder();

    static bool PlainName(const std::string& name);

private:
    std::filesystem::path folder;
    int rate;
    bool folderReported = false;
};

}  // namespace velmora
