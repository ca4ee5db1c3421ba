// The user guide on the headless engine: the first page, stepping through, the play button on
// the last page, and taps that must change nothing.
#include <string>
#include <vector>

#include "ProfileScene.h"

namespace velmora::menu_parts_test {
namespace {

// These tests drive the user guide frame by frame on a small hand-built set of UI objects. The
// fixture builds pages, highlights, dots and one button with two labels, hands them to the guide's
// Setup, and keeps its own pointers to them. Each test then asks for a page through ShowWindow or
// a button click, runs frames until IsChanging turns false, and reads alphas, scales and labels
// back from those objects. Calls and errors are checked through the recorded calls and the log.
constexpr int pageCount = 4;

class UserGuideTest : public MenuPartsTest {
protected:
    void SetUp() override {
        MenuPartsTest::SetUp();
        GameObject* panel = UiObject("UserGuide", nullptr);
        // Index p must mean the same page in pages, highlights and radioCircles, so each pass adds
        // one entry to all three.
        for (int p = 0; p < pageCount; ++p) {
            std::vector<Image*> images;
            for (int i = 0; i < 2; ++i) {
                GameObject* picture = UiObject("Page" + std::to_string(p), panel);
                auto* image = picture->AddComponent<Image>();
                // The start colour is transparent but not white, so a later check for white proves
                // that the guide sets the colour as well as the alpha.
                image->color = Color(0.2f, 0.3f, 0.4f, 0);
                auto* text = UiObject("Text", picture)->AddComponent<Text>();
                text->color = Color(0, 0, 0, 0);
                images.push_back(image);
            }
            pages.push_back(images);
            GameObject* highlight = UiObject("Highlight", panel);
            // Zero width is the hidden state; a shown page has its highlight and dot at x = 1.
            highlight->transform().localScale = {0, 1, 1};
            objects.highlights.emplace_back(highlight);
            GameObject* dot = UiObject("Dot", panel);
            dot->transform().localScale = {0, 1, 1};
            objects.radioCircles.emplace_back(dot);
        }
        GameObject* next = UiObject("Next", panel);
        nextButton = next->AddComponent<Button>();
        // Both labels hang under the button; objects carries the button alone.
        nextLabel = UiObject("NextLabel", next);
        playLabel = UiObject("PlayLabel", next);
        objects.guideNextButton = nextButton;
        guide = GameObject::CreateWith<RectTransform>("Menu")->AddComponent<UserGuide>();
        RecordCalls(*guide);
        guide->Setup(objects, pages);
    }

    // The page's first image stands for the whole page.
    float PageAlpha(int p) const { return pages[static_cast<std::size_t>(p)][0]->color.a; }
    float HighlightX(int p) const {
        return objects.highlights[static_cast<std::size_t>(p)]->transform().localScale.x;
    }
    void Settle() {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(runner.RunUntil([&] { return !guide->IsChanging(); }, 60));
    }

    std::vector<std::vector<Image*>> pages;
    MenuSceneRefs objects;
    Button* nextButton = nullptr;
    GameObject* nextLabel = nullptr;
    GameObject* playLabel = nullptr;
    UserGuide* guide = nullptr;
};

TEST_F(UserGuideTest, FirstPageFadesInAloneWithTheNextLabel) {
    guide->ShowWindow(0);
    EXPECT_TRUE(guide->IsChanging());
    EXPECT_TRUE(nextLabel->activeSelf());
    EXPECT_FALSE(playLabel->activeSelf());
    // 10 alpha units per second: about a tenth of a second at 60 frames per second.
    runner.RunFrames(4);
    // At 10 / 60 = 1/6 a frame, four frames give about 0.67, between the two bounds.
    EXPECT_LT(PageAlpha(0), 1);
    EXPECT_GT(PageAlpha(0), 0.5f);
    ASSERT_TRUE(runner.RunUntil([&] { return !guide->IsChanging(); }, 3));
    EXPECT_EQ(PageAlpha(0), 1);
    EXPECT_EQ(HighlightX(0), 1);
    EXPECT_EQ(objects.radioCircles[0]->transform().localScale.x, 1);
    // Guide colours are white; only the alpha was faded in.
    EXPECT_EQ(pages[0][1]->color, Color::White());
    EXPECT_EQ(pages[0][1]->gameObject()->GetChild(0)->GetComponent<Text>()->color, Color::White());
    for (int p = 1; p < pageCount; ++p) EXPECT_EQ(PageAlpha(p), 0);
    EXPECT_FALSE(log.ContainsError("Error: text not found!"));
}

TEST_F(UserGuideTest, NextStepsThroughThePagesAndPlayStartsTheGameOnTheLast) {
    guide->ShowWindow(0);
    Settle();
    for (int p = 1; p < pageCount; ++p) {
        SCOPED_TRACE(p);
        nextButton->Click();
        EXPECT_EQ(guide->CurrentPage(), p);
        Settle();
        EXPECT_EQ(PageAlpha(p), 1);
        EXPECT_EQ(PageAlpha(p - 1), 0);
        EXPECT_EQ(HighlightX(p), 1);
        EXPECT_EQ(HighlightX(p - 1), 0);
        // With four pages, only p = 3 shows the play label.
        EXPECT_EQ(playLabel->activeSelf(), p == pageCount - 1);
        EXPECT_EQ(nextLabel->activeSelf(), p != pageCount - 1);
    }
    // Reaching the last page must not start the game; that takes one more click.
    EXPECT_EQ(CountOf("LightsOffAndPlay"), 0u);
    nextButton->Click();
    EXPECT_EQ(CountOf("LightsOffAndPlay"), 1u);
    EXPECT_EQ(guide->CurrentPage(), pageCount - 1);
}

TEST_F(UserGuideTest, DotsDuringAChangeOrOnTheShownPageChangeNothing) {
    guide->ShowWindow(0);
    guide->ShowWindow(2);  // during the fade-in
    EXPECT_EQ(guide->CurrentPage(), 0);
    Settle();
    guide->ShowWindow(0);  // the page shown
    EXPECT_FALSE(guide->IsChanging());
    guide->ShowWindow(3);  // a dot jumps to the last page
    runner.RunFrame();
    // Page 3 is still fading in, so this request is dropped.
    guide->ShowWindow(1);
    nextButton->Click();
    Settle();
    EXPECT_EQ(guide->CurrentPage(), 3);
    EXPECT_EQ(PageAlpha(3), 1);
    EXPECT_EQ(PageAlpha(1), 0);
    EXPECT_EQ(PageAlpha(0), 0);
    EXPECT_TRUE(playLabel->activeSelf());
    // The next button became the play button as soon as the last page was asked for.
    EXPECT_EQ(CountOf("LightsOffAndPlay"), 1u);

    log.Clear();
    // Valid pages are 0 to 3, so 4 is the first number out of range.
    guide->ShowWindow(pageCount);
    EXPECT_EQ(guide->CurrentPage(), 3);
    EXPECT_TRUE(log.ContainsError("User guide has no such page"));
}

TEST_F(UserGuideTest, AnImageWithoutTextIsReportedAndStillFades) {
    GameObject* bare = UiObject("Bare", nullptr);
    auto* image = bare->AddComponent<Image>();
    image->color = image->color.WithAlpha(0);
    pages[1].push_back(image);
    // Cleared so that the count below covers the second Setup alone.
    log.Clear();
    guide->Setup(objects, pages);
    // The eight images from SetUp have a text each, leaving one error for the bare image.
    EXPECT_EQ(log.Count("Error: text not found!"), 1u);
    guide->ShowWindow(1);
    Settle();
    EXPECT_EQ(image->color.a, 1);
}

}  // namespace
}  // namespace velmora::menu_parts_test
