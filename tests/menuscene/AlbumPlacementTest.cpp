// The album's photo cards as the player sees them: once the profile is open the focused card
// lies inside the album's window, and snapping the carousel to any card brings that card to
// the window's middle (its slide aside included).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/menuscene/MenuSceneFixture.h"

namespace velmora::testing {
namespace {

struct WorldBox {
    float left, right, bottom, top;
    float CentreX() const { return (left + right) * 0.5f; }
    float Width() const { return right - left; }
};

// The screen-aligned box around a rectangle's world corners (a mirror above it may turn its
// corners around).
WorldBox BoxOf(GameObject* object) {
    std::array<Vector3, 4> corners = RectTransform::Of(object)->GetWorldCorners();
    WorldBox box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const Vector3& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y);
        box.top = std::max(box.top, c.y);
    }
    return box;
}

// The visible graphics drawn after the album's content (in drawing order: tree order, parents
// first) whose box holds the world point.
void CoveringAfter(GameObject* object, const GameObject* content, Vector2 point, bool& seen,
                   std::vector<std::string>& found) {
    if (!object->activeInHierarchy()) return;
    if (object == content) {
        seen = true;
        return;
    }
    const Graphic* g = object->GetComponent<Graphic>();
    if (seen && g != nullptr && g->enabled() && g->color.a > 0) {
        const WorldBox box = BoxOf(object);
        if (point.x >= box.left && point.x <= box.right && point.y >= box.bottom &&
            point.y <= box.top)
            found.push_back(object->name());
    }
    for (std::size_t i = 0; i < object->ChildCount(); ++i)
        CoveringAfter(object->GetChild(i), content, point, seen, found);
}

class AlbumPlacementTest : public MenuSceneFixture {
protected:
    // Opens the first girl's profile and waits until its album has been built and shown.
    void OpenProfile() {
        StartMenu();
        menu = UIMenuManager::single.get();
        Tap(Find("MenuPanel/StartGame"));
        ASSERT_TRUE(runner.RunUntil(
            [&] { return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f; },
            600));
        Tap(Find("CharPanel/GirlsList/Card1/Body/Avatar/About"));
        ASSERT_TRUE(runner.RunUntil([&] { return menu->photosText->color.a == 1.0f; }, 1200));
        ASSERT_GT(menu->photosHolder->ChildCount(), 1u);
        ASSERT_TRUE(menu->snapScroll->IsSetuped());
        viewport = menu->photosHolder->parent();
        ASSERT_NE(viewport, nullptr);
        runner.RunFrames(120);  // the slide and the snap settle
    }

    GameObject* Card(std::size_t index) { return menu->photosHolder->GetChild(index); }

    UIMenuManager* menu = nullptr;
    GameObject* viewport = nullptr;
};

TEST_F(AlbumPlacementTest, TheFocusedCardLiesInsideTheAlbumWindowOnceTheProfileIsOpen) {
    OpenProfile();
    const std::size_t last = menu->photosHolder->ChildCount() - 1;
    ASSERT_EQ(menu->snapScroll->FocusedIndex(), static_cast<int>(last));
    const WorldBox window = BoxOf(viewport);
    const WorldBox card = BoxOf(Card(last));
    EXPECT_GE(card.left, window.left);
    EXPECT_LE(card.right, window.right);
    EXPECT_GE(card.bottom, window.bottom);
    EXPECT_LE(card.top, window.top);
    // Cards further along the row slide under the window's edge: it clips them.
    EXPECT_NE(viewport->GetComponent<RectMask2D>(), nullptr);

    // Nothing but the card's own parts draws over its middle (the album's backing lies
    // beneath it); the row's cards are the content's, drawn in row order.
    bool seen = false;
    std::vector<std::string> covering;
    GameObject* root = viewport;
    while (root->parent() != nullptr) root = root->parent();
    CoveringAfter(root, menu->photosHolder.get(), {card.CentreX(), (card.bottom + card.top) * 0.5f},
                  seen, covering);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(covering.empty()) << "drawn over the card: " << ::testing::PrintToString(covering);
}

TEST_F(AlbumPlacementTest, SnappingToEachCardBringsItToTheMiddleOfTheWindow) {
    OpenProfile();
    RectTransform* content = RectTransform::Of(menu->photosHolder.get());
    const std::size_t count = menu->snapScroll->CardCount();
    ASSERT_EQ(count, menu->photosHolder->ChildCount());
    for (std::size_t n = 0; n < count; ++n) {
        SCOPED_TRACE("card " + std::to_string(n));
        // Let go of the row a little off card n: the carousel settles on it.
        const float rest = menu->snapScroll->RestPlace(n).x;
        content->SetAnchoredPosition({rest + 20, content->anchoredPosition().y});
        runner.RunFrames(180);
        ASSERT_EQ(menu->snapScroll->FocusedIndex(), static_cast<int>(n));
        ASSERT_TRUE(Card(n)->activeSelf());
        const WorldBox window = BoxOf(viewport);
        const WorldBox card = BoxOf(Card(n));
        // The slide aside (and the first card's extra rest) stay well within a card width.
        EXPECT_LE(std::fabs(card.CentreX() - window.CentreX()), 0.15f * card.Width());
        EXPECT_GE(card.left, window.left);
        EXPECT_LE(card.right, window.right);
    }
}

TEST_F(AlbumPlacementTest, ARowDraggedLeftGoesWithTheFingerAndSettlesOnTheCardBefore) {
    OpenProfile();
    const std::size_t last = menu->photosHolder->ChildCount() - 1;
    ASSERT_EQ(menu->snapScroll->FocusedIndex(), static_cast<int>(last));
    const Vector2 from = AutoPlayer::ScreenPointOf(*Card(last));
    // Less than two cards' spacing on any screen size the headless runner uses; the finger
    // rests before it lets go, so that the row is not thrown.
    input->MovePointer(from);
    input->PressPointer();
    runner.RunFrame();
    for (int step = 1; step <= 10; ++step) {
        input->MovePointer({from.x - 25.0f * static_cast<float>(step), from.y});
        runner.RunFrame();
    }
    runner.RunFrames(30);
    input->ReleasePointer();
    runner.RunFrames(180);
    ASSERT_EQ(menu->snapScroll->FocusedIndex(), static_cast<int>(last - 1));
    const WorldBox window = BoxOf(viewport);
    EXPECT_LE(std::fabs(BoxOf(Card(last - 1)).CentreX() - window.CentreX()),
              0.15f * BoxOf(Card(last - 1)).Width());
    // The card the finger held went left with it.
    ASSERT_TRUE(Card(last)->activeSelf());
    EXPECT_LT(BoxOf(Card(last)).CentreX(), window.CentreX());
}

}  // namespace
}  // namespace velmora::testing
