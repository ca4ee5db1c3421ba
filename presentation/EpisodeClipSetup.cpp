#include "presentation/EpisodeClipSetup.h"

#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "platform/core/Log.h"
#include "presentation/GameVideoPlayer.h"

namespace velmora {

void EpisodeClipSetup::HandOver(const EpisodeData& episode) {
    const std::vector<std::string>& combinationsNames = episode.combinationsNames;
    const std::vector<VideoClipRef>& videos = episode.videos;
    // The sequencer gives the i-th present clip to the i-th key, so a clip missing from the
    // package would hand every later key the clip of its neighbour. Only keys whose own clip
    // is present are handed over with their clips; a key without one stays without a video.
    std::vector<std::string> pairedNames;
    std::vector<VideoClipRef> pairedClips;
    pairedNames.reserve(combinationsNames.size());
    pairedClips.reserve(combinationsNames.size());
    for (std::size_t k = 0; k < combinationsNames.size(); ++k) {
        if (k < videos.size() && videos[k]) {
            pairedNames.push_back(combinationsNames[k]);
            pairedClips.push_back(videos[k]);
        } else {
            Log::Error("Move clip is missing, its combination plays no video");
        }
    }
    GameVideoPlayer::SetupVideos(pairedNames, pairedClips, episode.loopVideos);
}

}  // namespace velmora
