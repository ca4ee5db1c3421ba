#pragma once
// What the layers below ask of the presentation, installed into their callouts:
//   EpisodeData::handClipsToSequencer   the chosen episode's clips for the video sequencer
//   GameManager::pauseAllPlayers,       the rules pause, resume and skip the sequencer's video
//     resumeAllPlayers, stopGamePlayer  (GameVideoPlayer's static operations)
//   UIGameManager::actionBlackScreen    the game screen's black fade (BlackScreen)
// Each points at a static operation that acts on the registered instance and copes with there
// being none, so one install serves every scene.
//
// The scene flow installs them when it starts (SceneRegistry::InstallCallouts), before any
// scene is loaded; the engine's end resets them with the rest of its run. Main thread only.

namespace velmora {

class PresentationCallouts {
public:
    static void Install();
};

}  // namespace velmora
