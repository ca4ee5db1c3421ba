#pragma once
// The game's own scene switcher for the two transitions that start inside the game scene: back
// to the menu, and replay. Both fade to black first, then drop what must not outlive the
// game's scene and load the next one:
//
//   1. BlackScreen::ActionBlackScreen(true) runs to its end;
//   2. back to the menu only: EpisodeData::DestroyData(), then DontDestroy::DestroyData();
//   3. BodyPart::StaticClear(), GameManager::StaticClear(), GameVideoPlayer::StaticClear();
//   4. the scene is loaded (at the end of that frame), replacing the current one.
//
// A replay keeps the chosen episode and the persistent object, so the game scene is set up
// again from the episode with its current level. The menu starts a game itself.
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

    // Told the name of each step of the passage just before it runs ("fade", "EpisodeData",
    // "DontDestroy", "BodyPart", "GameManager", "GameVideoPlayer", "load"), for tests and the
    // autoplay transcript. Empty by default.
    static inline ProcessWide<std::function<void(std::string_view step)>> onStep;

protected:
    void OnCreate() override;

private:
    static void LoadScene(int sceneIndex, bool destroyData);
    Task WaitForOverlap(int sceneIndex, bool destroyData);
};

}  // namespace velmora
