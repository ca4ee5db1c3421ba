/*
 * Runs BlackScreen's two fades as coroutines and measures them in frames or game time. The fade
 * functions are static and take no instance, so they act on the one BlackScreen that SetUp builds
 * with its two overlays, and they share the static flag isShowed. A fade takes its first step
 * inside StartCoroutine and the later ones as the runner advances frames, which is why some checks
 * need no frame at all.
 */
#include "presentation/BlackScreen.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class BlackScreenTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("BlackScreen");
        // Both overlays start inactive at alpha 0, so a test can see a fade switch them on. The
        // transition's other channels are nonzero to make a change to them visible.
        black = MakeOverlay("black", root, Color(0, 0, 0, 0));
        transition = MakeOverlay("transition", root, Color(0.1f, 0.2f, 0.3f, 0));
        screen = root->AddComponent<BlackScreen>();
        screen->blackOverlap = black;
        screen->transitionOverlap = transition;
        // Static, so the value outlives a test: a fade-in of an earlier one would otherwise leave
        // it true here.
        BlackScreen::isShowed = false;
    }

    static Image* MakeOverlay(const char* name, GameObject* parent, Color color) {
        GameObject* object = GameObject::Create(name, parent);
        Image* image = object->AddComponent<Image>();
        image->color = color;
        object->SetActive(false);
        return image;
    }

    // Frames from starting the fade until it has ended.
    int FramesToFinish(Task fade) {
        // A fade that ends within this call counts 0 frames; one that never ends gives 10000
        // instead of hanging the suite.
        TaskHandle h = caller->StartCoroutine(std::move(fade));
        int frames = 0;
        while (!h.IsDone() && frames < 10000) {
            runner.RunFrame();
            ++frames;
        }
        return frames;
    }

    Host* caller = GameObject::Create("caller")->AddComponent<Host>();
    BlackScreen* screen = nullptr;
    Image* black = nullptr;
    Image* transition = nullptr;
};

// Alpha moves 0.03 a step whatever the frame's length: 33 steps reach 0.99, and the 34th is cut
// off at exactly 1. With the first step taken at the start, the 34th falls in frame 33, and frame
// 34 finds the target reached and ends the fade.
TEST_F(BlackScreenTest, BlackFadeTakes34FramesAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        runner.SetFramesPerSecond(fps);
        EXPECT_EQ(FramesToFinish(BlackScreen::ActionBlackScreen(true)), 34);
        EXPECT_EQ(black->color.a, 1.0f);
        EXPECT_TRUE(black->gameObject()->activeSelf());
        EXPECT_TRUE(BlackScreen::isShowed);
        EXPECT_EQ(FramesToFinish(BlackScreen::ActionBlackScreen(false)), 34);
        EXPECT_FALSE(black->gameObject()->activeSelf());
        EXPECT_FALSE(BlackScreen::isShowed);
    }
}

TEST_F(BlackScreenTest, TransitionFadeTakesAFifthOfASecondOfGameTime) {
    for (double fps : {30.0, 60.0, 120.0}) {
        SCOPED_TRACE(fps);
        runner.SetFramesPerSecond(fps);
        runner.RunFrame();  // the first step uses the running frame's time
        double start = Time::TimeSinceStart();
        FramesToFinish(BlackScreen::ActionTransitionScreen(true));
        double took = Time::TimeSinceStart() - start;
        // The margin follows the frame length: 0.05 s at 30 frames per second, 0.0125 s at 120.
        EXPECT_NEAR(took, 0.2, 1.5 / fps) << "within a frame of 0.2 s";
        EXPECT_EQ(transition->color.a, 1.0f);
        EXPECT_EQ(transition->color.r, 0.1f) << "a fade changes alpha only";
        EXPECT_EQ(transition->color.b, 0.3f);
        // Brings alpha back to 0; otherwise the next rate's fade-in would start at its target and
        // end at once.
        FramesToFinish(BlackScreen::ActionTransitionScreen(false));
    }
}

TEST_F(BlackScreenTest, AFadeAlreadyAtItsTargetEndsInItsFirstStep) {
    black->color.a = 1;
    TaskHandle in = caller->StartCoroutine(BlackScreen::ActionBlackScreen(true));
    EXPECT_TRUE(in.IsDone());
    EXPECT_TRUE(black->gameObject()->activeSelf());
    EXPECT_TRUE(BlackScreen::isShowed);

    transition->gameObject()->SetActive(true);
    TaskHandle out = caller->StartCoroutine(BlackScreen::ActionTransitionScreen(false));
    EXPECT_TRUE(out.IsDone());
    EXPECT_FALSE(transition->gameObject()->activeSelf());
    // The black fade-in above set this same flag to true; the transition's fade-out clears it
    // although the black overlay is still active.
    EXPECT_FALSE(BlackScreen::isShowed);
}

TEST_F(BlackScreenTest, AFadeThatInterruptsAnotherMovesFromTheCurrentAlpha) {
    TaskHandle in = caller->StartCoroutine(BlackScreen::ActionBlackScreen(true));
    runner.RunFrames(9);  // ten steps of 0.03
    // Stopped first, or both fades would move the same alpha in opposite directions.
    in.Stop();
    EXPECT_NEAR(black->color.a, 0.3f, 1e-5f);
    EXPECT_EQ(FramesToFinish(BlackScreen::ActionBlackScreen(false)), 10) << "ten steps back down";
}

TEST_F(BlackScreenTest, TheTransitionLogsThatItStarted) {
    LogCapture capture;
    caller->StartCoroutine(BlackScreen::ActionTransitionScreen(true));
    EXPECT_EQ(capture.Count("Action is started"), 1u);
    caller->StartCoroutine(BlackScreen::ActionBlackScreen(true));
    EXPECT_EQ(capture.Count("Action is started"), 1u) << "the black fade does not log";
}

TEST_F(BlackScreenTest, WithoutABlackScreenEachFadeLogsItsErrorAndACallerGoesOn) {
    GameObject::Destroy(screen->gameObject());
    // Lets the destruction take effect, so that single tests false before the fades start.
    runner.RunFrame();
    ASSERT_FALSE(BlackScreen::single);
    LogCapture capture;
    bool resumed = false;
    // The coroutine reads its captures through this lambda object, so the lambda is kept in a
    // variable that outlives the run.
    auto sequence = [&]() -> Task {
        co_await BlackScreen::ActionBlackScreen(true);
        co_await BlackScreen::ActionTransitionScreen(true);
        resumed = true;
    };
    caller->StartCoroutine(sequence());
    EXPECT_TRUE(resumed) << "a caller resumes as if the fades had finished";
    EXPECT_TRUE(capture.ContainsError("BlackScreen not present in scene"));
    EXPECT_TRUE(capture.ContainsError("Transition not present in scene"));
}

TEST_F(BlackScreenTest, ASecondInstanceRemovesItselfAndTheFirstStays) {
    GameObject* second = GameObject::Create("second");
    second->AddComponent<BlackScreen>();
    EXPECT_EQ(BlackScreen::single.get(), screen);
    // The duplicate is gone only after a frame, while single must still name the first instance
    // right after AddComponent.
    runner.RunFrame();
    EXPECT_EQ(GameObject::Find("second"), nullptr);
}

}  // namespace
}  // namespace velmora::testing
