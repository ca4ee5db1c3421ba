#pragma once
// The game's own scene switcher for the two transitions that start inside the game scene: back
// to the menu, and replay. Both fade to black first, then drop what must not outlive the
// game's scene and load the next one:
//
//   1. BlackScreen::ActionBlackScreen(true) runs to its end;
//   2. back to the menu only: EpisodeData::DestroyData(), then DontDestroy::DestroyData();
//   3. BodyPart::StaticClear(), GameManager::StaticClear(), GameVideoPlayer::StaticClear()
//      (ClearGameStatics; the scene registry runs the same before it starts a game);
//   4. the scene is loaded (at the end of that frame), replacing the current one; the engine
//      resets the process-wide state of Scene lifetime as it does so
//      (platform/core/ProcessState.h).
//
// A replay keeps the chosen episode and the persistent object, so the game scene is set up
// again from the episode with its current level. The menu starts a game itself. The rules
// leave the game scene through their callouts (GameManager::replayScene, backToMenuScene;
// installed by SceneRegistry::InstallCallouts).
//
// Main thread only.

#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class SceneManager : public Component {
public:
    static constexpr int menuScene = 0;
    static constexpr int gameScene = 1;

    static inline ProcessWide<Ref<SceneManager>> single;

    // Loads the menu and discards the chosen episode and the persistent object.
    static void BackToMenu();
    // Reloads the game scene, keeping the chosen episode.
    static void Replay();

    // How many of each request this instance has received.
    int backToMenuCalls = 0;
    int replayCalls = 0;

    // The passage's static clears (step 3 above), in their order; before each, its name is
    // told to report when one is given.
    static void ClearGameStatics(const std::function<void(std::string_view step)>& report = {});

    // Told the name of each step of the passage just before it runs ("fade", "EpisodeData",
    // "DontDestroy", "BodyPart", "GameManager", "GameVideoPlayer", "load"). Set by a test that
    // follows the passage, before it starts one; cleared when its engine ends.
    static inline ProcessWide<std::function<void(std::string_view step)>> onStep;

protected:
    void OnCreate() override;

private:
    static void LoadScene(int sceneIndex, bool destroyData);
    Task WaitForOverlap(int sceneIndex, bool destroyData);
};

}  // namespace velmora
