// velmora-sounds: makes the placeholder sounds the window run plays, one WAV file per clip
// name of the two scenes (the game screen's cues, the menu's interface sounds and its looping
// music), by synthesis alone. Setup writes them into build/demo-sounds, where the game's WAV
// loader looks; without them the game runs silent.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/desktop/WavClipLoader.h"
#include "tools/velmora-sounds/Sounds.h"
#include "tools/velmora-sounds/WavFile.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "Usage: velmora-sounds [options]\n"
    "\n"
    "Synthesises the game's placeholder sounds (the game screen's cues, the menu's interface\n"
    "sounds and the looping menu music) and writes one 16-bit, 48 kHz WAV file per sound,\n"
    "named after its clip, into OUT.\n"
    "\n"
    "Options:\n"
    "  --out DIR   folder of the sounds (default: the folder the game reads them from)\n"
    "  --help      show this text\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora-sounds: %s\n", message.c_str());
    return ExitFailure;
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "velmora-sounds: %s\n%s", message.c_str(), Usage.data());
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out = WavClipLoader::DemoSoundsFolder();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help") {
            std::fputs(Usage.data(), stdout);
            return 0;
        }
        if (arguments[i] == "--out") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                return Refuse("--out needs a folder");
            }
            out = fs::path(arguments[++i]);
        } else {
            return Refuse("unknown option " + std::string(arguments[i]));
        }
    }

    const std::vector<sounds::Sound> made = sounds::MakeAllSounds();
    std::error_code error;
    fs::create_directories(out, error);
    if (error) return Fail(out.string() + ": " + error.message());
    std::uintmax_t bytes = 0;
    for (const sounds::Sound& sound : made) {
        const fs::path file = out / (sound.name + ".wav");
        if (Status written = sounds::WriteWav(file, sound.track); !written) {
            return Fail(written.Error());
        }
        bytes += fs::file_size(file, error);
    }
    std::printf("velmora-sounds: %zu sounds, %ju bytes, in %s\n", made.size(), bytes, out.c_str());
    return 0;
}
