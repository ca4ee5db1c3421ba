#pragma once
// Writes a track as a 16-bit PCM WAV file. The file is written beside its final name and
// renamed into place only when complete, so an interrupted run never leaves half a sound that
// the game would then try to play.

#include <filesystem>

#include "platform/core/Result.h"
#include "tools/velmora-sounds/Synth.h"

namespace velmora::sounds {

Status WriteWav(const std::filesystem::path& file, const Track& track);

}  // namespace velmora::sounds
