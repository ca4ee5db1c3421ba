// The photo carousel on the headless engine: where it settles, which cards stay active, the
// border clamp and the hold while the player drags.
#include <cmath>
#include <vector>

#include "ProfileScene.h"

namespace velmora::menu_parts_test {
namespace {

constexpr int cardCount = 7;
constexpr float cardWidth = 300;
constexpr float cardStep = 180;  // 0.6 of a card width, as the album places them

// Seven cards stand 180 units apart in the content of a 600 wide scroll view. The row is on card i
// when the content's x is 180 * i, so the tests move the content and compare it with multiples of
// cardStep.
class CarouselTest : public MenuPartsTest {
protected:
    void SetUp() override {
        MenuPartsTest::SetUp();
        GameObject* scroll = UiObject("Scroll", nullptr);
        Rect(scroll)->SetSizeDelta({600, 500});
        view = scroll->AddComponent<ScrollRect>();
        // Leaves the borders to the carousel: the scroll view itself does not pull the content
        // back.
        view->movementType = MovementType::Unrestricted;
        content = UiObject("Content", UiObject("Viewport", scroll));
        view->SetContent(Rect(content));
        carousel = content->AddComponent<SnapScrolling>();
        RecordCalls(*carousel);
        for (int i = 0; i < cardCount; ++i) {
            GameObject* card = UiObject("Photo", content);
            Rect(card)->SetSizeDelta({cardWidth, 400});
            Rect(card)->SetAnchoredPosition({cardStep * static_cast<float>(i), 0});
            cardRects.push_back(Rect(card));
        }
        runner.RunFrame();
        // The second argument is the last card's place, which is why the row opens at x 1080
        // before another frame runs.
        carousel->SetElements(cardRects, cardRects.back()->anchoredPosition());
    }

    float ContentX() const { return Rect(content)->anchoredPosition().x; }
    void MoveContentTo(float x) { Rect(content)->SetAnchoredPosition({x, 0}); }
    float CardX(int i) const {
        return cardRects[static_cast<std::size_t>(i)]->anchoredPosition().x;
    }
    bool CardActive(int i) const {
        return cardRects[static_cast<std::size_t>(i)]->gameObject().activeSelf();
    }

    ScrollRect* view = nullptr;
    GameObject* content = nullptr;
    SnapScrolling* carousel = nullptr;
    std::vector<RectTransform*> cardRects;
};

TEST_F(CarouselTest, StartsOnTheLastCardWithItsNeighbourActiveAndOneSound) {
    EXPECT_EQ(carousel->ScrollView(), view);
    EXPECT_FLOAT_EQ(ContentX(), cardStep * 6);
    runner.RunSeconds(2);
    EXPECT_EQ(carousel->FocusedIndex(), 6);
    // The last card has a neighbour on one side only, so just 5 and 6 stay active.
    for (int i = 0; i < cardCount; ++i) EXPECT_EQ(CardActive(i), i >= 5) << i;
    EXPECT_EQ(CountOf("AlboumSound"), 1u);
    // The focused last card slides 70 units aside; its neighbour, more than half a card
    // width away, stays at its rest place.
    EXPECT_NEAR(CardX(6), cardStep * 6 - 70, 0.5f);
    EXPECT_NEAR(CardX(5), cardStep * 5, 0.5f);
}

// The cases share one carousel, each starting where the one before settled. The row is held while
// it is moved, and the release starts the snap: 700 lies 20 short of card 4 at 720 and settles
// there.
TEST_F(CarouselTest, ReleasedRowSettlesOnTheNearestCard) {
    struct Case {
        float releasedAt;
        int settlesOn;
    };
    const Case cases[] = {
        {0, 0},    {80, 0},  {90, 0},  // exactly halfway: the earlier card
        {91, 1},   {200, 1}, {700, 4},  {1000, 6},
        {1080, 6}, {-50, 0}, {5000, 6},  // beyond the ends: clamped first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        calls.clear();
        carousel->Scrolling(true);
        MoveContentTo(c.releasedAt);
        carousel->Scrolling(false);
        // The snap is gradual, so it gets ample time and the checks allow half a unit.
        runner.RunSeconds(12);
        EXPECT_EQ(carousel->FocusedIndex(), c.settlesOn);
        EXPECT_NEAR(ContentX(), cardStep * static_cast<float>(c.settlesOn), 0.5f);
        for (int i = 0; i < cardCount; ++i) {
            EXPECT_EQ(CardActive(i), std::abs(i - c.settlesOn) <= 1) << i;
        }
        // The focused card slides 100 aside, the last only 70 and the first 50 more: card 0 ends
        // at -150, card 4 at 620 and card 6 at 1010.
        const float firstExtra = c.settlesOn == 0 ? 50.0f : 0.0f;
        const float slide = c.settlesOn == cardCount - 1 ? 70.0f : 100.0f;
        EXPECT_NEAR(CardX(c.settlesOn),
                    cardStep * static_cast<float>(c.settlesOn) - slide - firstExtra, 0.5f);
        EXPECT_FALSE(view->inertia);
    }
}

// Both bounds are exact after a single frame, so the clamp sets the position instead of easing
// towards it. Inertia is switched on by hand to see the clamp switch it off.
TEST_F(CarouselTest, PullingPastTheFirstCardIsUndoneInTheSameFrame) {
    runner.RunFrames(3);
    view->inertia = true;
    MoveContentTo(-200);
    runner.RunFrame();
    EXPECT_EQ(ContentX(), 0);
    EXPECT_FALSE(view->inertia);
    MoveContentTo(cardStep * 6 + 1);
    runner.RunFrame();
    EXPECT_EQ(ContentX(), cardStep * 6);
}

TEST_F(CarouselTest, NoSnapWhileThePlayerHoldsTheRow) {
    carousel->Scrolling(true);
    EXPECT_TRUE(view->inertia);
    MoveContentTo(100);
    runner.RunSeconds(1);
    EXPECT_EQ(ContentX(), 100);
    // Focus still follows a held row: 100 is past the halfway mark of 90, so card 1 has it
    // although nothing snaps.
    EXPECT_EQ(carousel->FocusedIndex(), 1);
    carousel->Scrolling(false);
    runner.RunSeconds(12);
    EXPECT_NEAR(ContentX(), cardStep, 0.5f);

    // Once the album has taken its cards back the carousel leaves the row alone.
    carousel->ResetElements();
    MoveContentTo(-400);
    runner.RunSeconds(1);
    EXPECT_EQ(ContentX(), -400);
}

// SetUp adds no drag listeners, so the carousel must have bound itself to both events.
TEST_F(CarouselTest, TheScrollViewsDragEventsHoldAndReleaseTheRow) {
    view->onBeginDrag.Invoke();
    EXPECT_TRUE(carousel->IsScrolling());
    view->onEndDrag.Invoke();
    EXPECT_FALSE(carousel->IsScrolling());
}

}  // namespace
}  // namespace velmora::menu_parts_test
