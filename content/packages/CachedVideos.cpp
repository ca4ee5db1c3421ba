/*
 * Holds the loaded clips of each girl in one shared map and finds them by girl and clip name. The
 * package task builds a list with ClipsOf, stores it with GiveClips and, for the first girl, then
 * calls LoadingComplete.
 */
#include "content/packages/CachedVideos.h"

#include <cstddef>
#include <span>

#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/Log.h"
#include "platform/services/ContentPackage.h"

namespace velmora {

void CachedVideos::GiveClips(std::string_view girlName, Clips clips) {
    // A second call for the same girl replaces her whole list instead of adding to it.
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
    // An unknown clip gives null without a log entry, unlike an unknown girl.
    return nullptr;
}

bool CachedVideos::GirlHasVideos(std::string_view girlName) {
    // True even when the stored list is empty.
    return videosDic.contains(girlName);
}

void CachedVideos::LoadingComplete() {
    // Set before the hook runs, so code called from it already sees the flag as true.
    allDataLoaded = true;
    if (const auto& complete = PackageLoadingScreen::Current().Complete) complete();
}

CachedVideos::Clips CachedVideos::ClipsOf(const std::shared_ptr<const ContentPackage>& package) {
    Clips clips;
    if (!package) return clips;
    for (const ManifestClip& entry : package->Clips()) {
        std::optional<PackageClip> found = package->FindClip(entry.name);
        // Entries without data or a usable clip are skipped, so the list can be shorter than the
        // manifest.
        if (!found) continue;
        std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(found->bytes.data),
                                         found->bytes.size);
        VideoClipRef clip = VideoClip::Create({entry.name, entry.frames, entry.fps, entry.duration},
                                              bytes, package);
        if (clip) clips.push_back(std::move(clip));
    }
    return clips;
}

void CachedVideos::Clear() {
    videosDic.clear();
    allDataLoaded = false;
}

}  // namespace velmora
