#pragma once
// The chosen episode's clips handed to the game's video sequencer, when the game scene is set
// up with the episode (EpisodeData::SetupGameScene reaches it through its clip callout, which
// PresentationCallouts::Install sets).
//
// Main thread only.

namespace velmora {

class EpisodeData;

class EpisodeClipSetup {
public:
    // Hands the episode's move clips, each with its combination key, and its loop clips to
    // GameVideoPlayer::SetupVideos. A key whose own clip is missing is logged and handed over
    // without a video.
    static void HandOver(const EpisodeData& episode);
};

}  // namespace velmora
