// The game scene as built: during the opening video its tools are hidden, so that no tool can
// be chosen before the zones it marks are shown; leaving the opening shows them.

#include <gtest/gtest.h>

#include <memory>

#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "presentation/GameVideoPlayer.h"
#include "shell/SceneRegistry.h"

namespace velmora {
namespace {

TEST(OpeningHidesTheTools, UntilTheOpeningIsLeft) {
    // Install hands back the store it replaces. It is kept here so that the last line can put it
    // back for whatever runs after this test.
    auto previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    CachedVideos::Clear();
    LogCapture log;
    {
        // The engine and the runner live in this inner block, so both are destroyed before the
        // clips are cleared and the earlier store returns.
        Engine engine;
        HeadlessRunner runner(engine);
        SceneRegistry::RegisterScenes(engine);
        SceneRegistry::StartGame({"MirelEp1", 0, true});
        engine.LoadScene(SceneRegistry::menuScene);
        // The player does not exist until the scene is up, hence the null checks. A playing loop
        // source marks the moment to look at the tools, while the opening has not been left yet.
        ASSERT_TRUE(runner.RunUntil(
            [] {
                const GameVideoPlayer* video = GameVideoPlayer::single.get();
                return video != nullptr && video->vLoopSource && video->vLoopSource->isPlaying();
            },
            300));
        const Inventory* tools = Inventory::single.get();
        ASSERT_NE(tools, nullptr);
        ASSERT_NE(tools->holder, nullptr);
        EXPECT_FALSE(tools->holder->activeInHierarchy()) << "tools shown during the opening";

        // Skipping does not start the game on the spot, so the runner goes on until isStarted()
        // holds, and only then are the tools expected to be visible.
        UIGameManager::_SkipFirstVideo();
        ASSERT_TRUE(runner.RunUntil([] { return GameManager::isStarted(); }, 600));
        EXPECT_TRUE(tools->holder->activeInHierarchy());
    }
    EXPECT_FALSE(log.Contains("A zone of the episode is not in the scene"));
    CachedVideos::Clear();
    Preferences::Install(std::move(previousStore));
}

}  // namespace
}  // namespace velmora
