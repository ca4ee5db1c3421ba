#pragma once
// What content asks of the presentation, installed into content's callouts: the chosen
// episode's clips for the video sequencer (EpisodeData::handClipsToSequencer).
//
// The scene flow installs it when it starts (SceneRegistry::InstallCallouts), before any
// scene is loaded. Main thread only.

namespace velmora {

class PresentationCallouts {
public:
    static void Install();
};

}  // namespace velmora
