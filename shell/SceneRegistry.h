#pragma once
// The scenes of the game and how a game is started into them.
//
// Scene 0 is the player's menu (MenuScene), or, once StartGame has asked for a game, a stand-in
// for it that skips straight to that game: the stand-in makes the persistent object
// (localization, saved state), creates the default saved values as the menu's
// start does, and starts the game that StartGame asked for: it makes the chosen episode from
// its data file, keeps it, chooses the level and loads scene 1. Scene 1 is the game screen
// (GameScene), which the kept episode sets up when it has been loaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/episodes/EpisodeTables.h"
#include "platform/core/ProcessState.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class Engine;
class EpisodeData;
struct GameSceneData;

class SceneRegistry {
public:
    static constexpr int menuScene = 0;
    static constexpr int gameScene = 1;

    // The episode signatures in menu order: episode number n is entry n - 1.
    static const std::vector<std::string>& EpisodeSignatures();
    // The signature of a 1-based episode number, or "" outside 1..3.
    static std::string SignatureOf(int episodeNumber);

    // Registers both scenes with the engine, after InstallCallouts.
    static void RegisterScenes(Engine& engine);
    // Installs every answer of an upper layer to a lower layer's callouts: the menu's, the
    // presentation's and the rules' (MenuCallouts, PresentationCallouts, GameplayCallouts) and
    // the shell's own (scene changes, the rewarded advertisement); again is harmless. The
    // engine's end resets them with the rest of its run.
    static void InstallCallouts();

    // What the stand-in menu starts once it has started itself.
    struct GameRequest {
        std::string signature;
        // 0-based level index (the menu's level n is index n - 1).
        int level = 0;
        // Give the girl placeholder clips when her content package is not loaded (headless
        // runs without packages).
        bool placeholderClips = true;
        // Wait for the girl's content package (the package task her episode starts) and play
        // its clips; placeholders (when asked for) stand in only once it cannot be had. For a
        // window, whose decoder needs the clips' bytes.
        bool waitForPackage = false;
    };
    // Asks the menu scene to start this game at its first frame (kept until then).
    static void StartGame(GameRequest request);
    static const std::optional<GameRequest>& PendingGame() { return pending; }
    // Forgets a request not yet carried out, so that scene 0 builds the player's menu.
    static void CancelPendingGame() { pending.reset(); }

    // Placeholder clips for an episode's clip names, with the lengths of the scene data:
    // the move clips, then the loop clips (opening, five idle loops by index, two finals).
    static std::vector<VideoClipRef> PlaceholderClips(const EpisodeTables& tables,
                                                      const GameSceneData& data);

    // Gives every girl whose content package is not loaded her placeholder clips, and the
    // menu's background girl her background clips as well, so that the real menu can be
    // revealed and played headless without packages; each such girl counts as loaded for the
    // package tasks. False (logged) when the scene data or an episode does not load.
    static bool GivePlaceholderClips();
    // The background clips of the menu, all of the first girl.
    static const std::vector<std::string>& MenuBackgroundClips();
    // Whether the menu's cards start package tasks (services installed and a content server
    // set); the first girl's task then ends the start-up, otherwise nothing does.
    static bool PackageTasksRun();

    // Runs the scene passage's static clears (SceneManager::ClearGameStatics) and sets the
    // clock running at full speed, as before every scene load; the rest of the process-wide
    // state is reset by the engine (platform/core/ProcessState.h).
    static void ClearSceneStatics();

private:
    friend class MenuStandIn;
    // Carries out the pending request; false (logged) when the episode does not load.
    static bool LaunchPending();
    // The chosen episode on a kept root object (which starts its package task), or null
    // (logged) when it does not load.
    static EpisodeData* CreateEpisode(const std::string& signature);
    // Gives the episode its clips (placeholders when asked for and none are loaded), chooses
    // the level and loads the game scene.
    static bool Launch(EpisodeData& episode, const GameRequest& request);
    static inline ProcessWide<std::optional<GameRequest>> pending;
};

}  // namespace velmora
