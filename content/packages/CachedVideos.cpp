#include "content/packages/CachedVideos.h"

#include "platform/core/Log.h"

namespace velmora {

void CachedVideos::GiveClips(std::string_view girlName, Clips clips) {
    videosDic.insert_or_assign(std::string(girlName), std::move(clips));
}

VideoClipRef CachedVideos::GetClip(std::string_view girlName, std::string_view clipName) {
    const auto found = videosDic.find(girlName);
    if (found == videosDic.end()) {
        Log::Error("Girl name in videosDic not found!");
        return nullptr;
    }
    for (const VideoClipRef& clip : found->second) {
        if (clip && clip->name() == clipName) return clip;
    }
    return nullptr;
}

bool CachedVideos::GirlHasVideos(std::string_view girlName) {
    return videosDic.contains(girlName);
}

void CachedVideos::Clear() { videosDic.clear(); }

}  // namespace velmora
