#pragma once
// The clips of every content package loaded in this run, by girl name. Packages and their
// clips stay for the whole run, so choosing an episode or replaying never reloads them.
// The start-up signal (all packages loaded) comes with the package tasks.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/VideoClip.h"

namespace velmora {

class CachedVideos {
public:
    CachedVideos() = delete;

    using Clips = std::vector<VideoClipRef>;

    static void GiveClips(std::string_view girlName, Clips clips);
    // The first clip of girlName called clipName; null when the girl has none of that name.
    // A girl whose package is not loaded logs "Girl name in videosDic not found!".
    static VideoClipRef GetClip(std::string_view girlName, std::string_view clipName);
    static bool GirlHasVideos(std::string_view girlName);
    // Forgets every package; for tests, which share one process.
    static void Clear();

private:
    static inline std::map<std::string, Clips, std::less<>> videosDic;
};

}  // namespace velmora
