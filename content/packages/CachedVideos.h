#pragma once
// The clips of every content package loaded in this run, by girl name. Packages and their
// clips stay for the whole run, so choosing an episode or replaying never reloads them.
// Static state with no instances; it survives scene changes.
//
// Threads: main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ProcessState.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class ContentPackage;

class CachedVideos {
public:
    CachedVideos() = delete;

    using Clips = std::vector<VideoClipRef>;

    static void GiveClips(std::string_view girlName, Clips clips);
    // The first clip of girlName called clipName; null when the girl has none of that name
    // (not logged). A girl whose package is not loaded logs "Girl name in videosDic not
    // found!" and gives null.
    static VideoClipRef GetClip(std::string_view girlName, std::string_view clipName);
    static bool GirlHasVideos(std::string_view girlName);
    // Marks the first girl's package as loaded and lets the start-up screen finish.
    static void LoadingComplete();
    // True once the first girl's package task has finished.
    static bool AllDataLoaded() { return allDataLoaded; }

    // Every clip of package, in manifest order, its bytes in place and the package kept alive
    // by each clip. A manifest entry the clip type refuses is logged and left out.
    static Clips ClipsOf(const std::shared_ptr<const ContentPackage>& package);

    // Forgets every package and the loaded flag; for tests, which share one process.
    static void Clear();

private:
    static inline ProcessWide<std::map<std::string, Clips, std::less<>>, Lifetime::Process>
        videosDic;
    static inline ProcessWide<bool, Lifetime::Process> allDataLoaded{false};
};

}  // namespace velmora
