// The menu's background video: the random choice among the girl's clips (seeded), the mirrored
// third clip, and no start before the first package is loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "shell/RandomBackground.h"
#include "tests/menu/MenuControllerFixture.h"

namespace velmora::menu_test {
namespace {

class BackgroundTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* playerObject = GameObject::Create("BackgroundPlayer");
        player = playerObject->AddComponent<VideoPlayer>();
        playerObject->AddComponent<MenuVideoPlayer>();
        for (const char* name : {"Back1", "Back2", "Back3"}) {
            // 300 frames at 30 a second last ten seconds, longer than the waits in these tests, so
            // a clip won't reach its end while it is being checked.
            packageClips.push_back(VideoClip::Create({name, 300, 30.0, 0}));
        }
    }

    // Each call makes new objects and points `picture` at the newest. Tests may still change the
    // fields afterwards, as long as they do so before running a frame.
    RandomBackground* MakeBackground() {
        GameObject* root = UiObject("Background", nullptr);
        picture = UiObject("Picture", root);
        auto* background = root->AddComponent<RandomBackground>();
        background->backGirlName = "Mirel";
        background->clipsPaths = {"Back1", "Back2", "Back3"};
        return background;
    }

    void LoadPackage() {
        // The clips go in before loading is declared complete, so a background waiting for that
        // signal finds them there.
        CachedVideos::GiveClips("Mirel", packageClips);
        CachedVideos::LoadingComplete();
    }

    VideoPlayer* player = nullptr;
    GameObject* picture = nullptr;
    std::vector<VideoClipRef> packageClips;
};

TEST_F(BackgroundTest, NothingStartsBeforeTheFirstPackageIsLoaded) {
    RandomBackground* background = MakeBackground();
    runner.RunFrames(30);
    // An index of -1 means no choice has been made yet.
    EXPECT_EQ(background->ChosenIndex(), -1);
    EXPECT_FALSE(player->clip());
    EXPECT_FALSE(MenuVideoPlayer::IsPlayerPlaying());

    LoadPackage();
    ASSERT_TRUE(runner.RunUntil([] { return MenuVideoPlayer::IsPlayerPlaying(); }, 30));
    EXPECT_TRUE(MenuVideoPlayer::IsPlayerPrepared());
    EXPECT_EQ(background->clips.size(), 3u);
}

// The same seed draws the same index as Random would on its own; index 2 alone is mirrored.
TEST_F(BackgroundTest, TheSeededChoicePlaysThatClipAndMirrorsOnlyTheThird) {
    bool sawMirrored = false;
    bool sawPlain = false;
    LoadPackage();
    for (std::uint64_t seed = 1; seed <= 40 && !(sawMirrored && sawPlain); ++seed) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        const int expected = Random::Range(0, 3);
        // Seeding again rewinds the generator, so the background's draw repeats the one just
        // taken. Any other draw from Random in between would break the match.
        Random::Seed(seed);
        RandomBackground* background = MakeBackground();
        ASSERT_TRUE(runner.RunUntil([&] { return background->ChosenIndex() >= 0; }, 5));
        EXPECT_EQ(background->ChosenIndex(), expected);
        ASSERT_TRUE(runner.RunUntil([] { return MenuVideoPlayer::IsPlayerPlaying(); }, 30));
        EXPECT_EQ(player->clip(), packageClips[expected]);
        const bool mirrored = picture->transform().localScale.x < 0;
        EXPECT_EQ(mirrored, expected == 2);
        (mirrored ? sawMirrored : sawPlain) = true;
        // The round is cleared away before the next one: a player still running the old clip would
        // satisfy the next wait for IsPlayerPlaying() too early.
        GameObject::Destroy(background->gameObject());
        player->Stop();
        runner.RunFrame();
    }
    // The loop stops early once both kinds have come up. These checks fail the test if 40 seeds
    // never drew one of them, which would leave half the mirroring rule untested.
    EXPECT_TRUE(sawMirrored);
    EXPECT_TRUE(sawPlain);
}

TEST_F(BackgroundTest, AClipMissingFromThePackageIsLoggedAndNotPrepared) {
    CachedVideos::GiveClips("Mirel", {packageClips[0]});
    CachedVideos::LoadingComplete();
    Random::Seed(3);
    RandomBackground* background = MakeBackground();
    // All three names are missing, so whichever index is drawn leads to a missing clip. The index
    // is still set, so ChosenIndex() alone does not tell that a video was found.
    background->clipsPaths = {"Missing", "Missing", "Missing"};
    ASSERT_TRUE(runner.RunUntil([&] { return background->ChosenIndex() >= 0; }, 5));
    EXPECT_TRUE(log.ContainsError("Background clip not found in the content package"));
    EXPECT_FALSE(player->clip());
}

TEST_F(BackgroundTest, NoConfiguredClipsIsLogged) {
    LoadPackage();
    RandomBackground* background = MakeBackground();
    // Cleared after MakeBackground() but before the first frame, so the background finds an empty
    // list when it comes to choose, and the index stays at -1.
    background->clipsPaths.clear();
    runner.RunFrames(3);
    EXPECT_EQ(background->ChosenIndex(), -1);
    EXPECT_TRUE(log.ContainsError("No background clips are configured"));
}

TEST_F(BackgroundTest, WithoutAPlayerTheQueriesReadFalse) {
    GameObject::Destroy(player->gameObject());
    runner.RunFrame();
    // Both calls must do nothing when no player exists, so menu code can make them without
    // checking first.
    MenuVideoPlayer::PrepareVideo(packageClips[0]);
    MenuVideoPlayer::PlayVideo();
    EXPECT_FALSE(MenuVideoPlayer::IsPlayerPrepared());
    EXPECT_FALSE(MenuVideoPlayer::IsPlayerPlaying());
}

}  // namespace
}  // namespace velmora::menu_test
