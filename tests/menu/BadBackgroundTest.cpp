// A menu background clip that cannot be played never keeps the menu hidden: refused on
// opening, broken off while playing, never ready or missing from the package, the reveal
// still clears the overlay, and the clip is reported once.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "support/FaultyVideoBackend.h"
#include "tests/menu/MenuControllerFixture.h"

namespace velmora::menu_test {
namespace {

using testing::ClipFault;
using testing::ClipFaultPlan;
using testing::FaultyVideoBackend;

struct BackgroundCase {
    const char* name;
    std::optional<ClipFaultPlan> plan;  // none: the clip is missing from the package
};

void PrintTo(const BackgroundCase& c, std::ostream* os) {
    *os << c.name;
}

class BadBackgroundTest : public MenuTest, public ::testing::WithParamInterface<BackgroundCase> {
protected:
    FaultyVideoBackend::Install faults;  // made before the scene's player
};

TEST_P(BadBackgroundTest, MenuIsRevealedWithoutItsBackground) {
    const BackgroundCase& c = GetParam();
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    UIMenuManager::DiscoverMenuPanel();
    if (c.plan) {
        faults.Plan("Back1", *c.plan);
        MenuVideoPlayer::PrepareVideo(VideoClip::Create({"Back1", 600, 30.0, 0}));
    } else {
        MenuVideoPlayer::PrepareVideo(nullptr);
    }
    MenuVideoPlayer::PlayVideo();
    const int bound = static_cast<int>(MenuVideoPlayer::prepareTimeoutSeconds * 60) + 600;
    ASSERT_TRUE(runner.RunUntil([&] { return !s.overlay->gameObject()->activeSelf(); }, bound));
    EXPECT_EQ(s.overlay->color.a, 0.0f);
    runner.RunFrames(120);  // a fault while playing comes by now
    const auto reports = std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
        return l.level == LogLevel::Error && (l.text.starts_with("Video clip Back1:") ||
                                              l.text == "The menu's background clip is missing");
    });
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(MenuVideoPlayer::HasGivenUp());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadBackgroundTest,
    ::testing::Values(BackgroundCase{"RefusedOnOpening", ClipFaultPlan{ClipFault::AtOpen, 0}},
                      BackgroundCase{"BrokenOffMidway", ClipFaultPlan{ClipFault::WhilePlaying, 30}},
                      BackgroundCase{"NeverReady", ClipFaultPlan{ClipFault::NeverReady, 0}},
                      BackgroundCase{"Missing", std::nullopt}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(MenuTest, PlayingBackgroundIsNeverGivenUp) {
    MenuScene s = BuildMenuScene();
    runner.RunFrame();
    PlayBackground(s);
    runner.RunFrames(60 * 15);
    EXPECT_FALSE(MenuVideoPlayer::HasGivenUp());
}

}  // namespace
}  // namespace velmora::menu_test
