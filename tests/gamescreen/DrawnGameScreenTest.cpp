// What the player sees of the game screen, drawn by the window's renderer at two window sizes
// and in both languages: nothing of the tools or the timer through the opening, a picture of its
// own for every result, an advertisement offer with a real picture that hides what lies under
// it, every text of the screen's windows and of the intensity panel inside its box, and the
// intensity panel clear of the roulette and the indicators wherever its zone lies.

#include <cmath>
#include <set>
#include <utility>

#include "gameplay/BodyPart.h"
#include "gameplay/GameResultType.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gamescreen/DrawnGameScreen.h"
#include "platform/ui/Image.h"

namespace velmora::testing {
namespace {

GameObject* Named(const std::string& name) {
    return GameObject::Find(name);
}

// The mean difference per channel of two same-sized areas of two pictures.
double MeanDifference(const Shot& a, const PixelBox& inA, const Shot& b, const PixelBox& inB) {
    const int w = std::min(inA.right - inA.left, inB.right - inB.left);
    const int h = std::min(inA.bottom - inA.top, inB.bottom - inB.top);
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Uint8* p = a.At(inA.left + x, inA.top + y);
            const Uint8* q = b.At(inB.left + x, inB.top + y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
        }
    }
    return w > 0 && h > 0 ? sum / (3.0 * w * h) : 0;
}

// The spread of the brightness in an area: 0 for a plain box of one colour.
double BrightnessSpread(const Shot& shot, const PixelBox& area) {
    double sum = 0, squares = 0;
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Uint8* p = shot.At(x, y);
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            sum += v;
            squares += v * v;
            ++count;
        }
    }
    if (count == 0) return 0;
    const double mean = sum / count;
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

double WhiteShare(const Shot& shot, const PixelBox& area) {
    int white = 0, count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Uint8* p = shot.At(x, y);
            white += p[0] > 235 && p[1] > 235 && p[2] > 235;
            ++count;
        }
    }
    return count == 0 ? 0 : static_cast<double>(white) / count;
}

// The box a little inside its rim and rounded corners.
PixelBox Inner(PixelBox box, int by) {
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

class DrawnGameScreenTest : public DrawnGameScreen {
protected:
    // The final window grown in, over the game, as after a game's end.
    static GameObject* FinalWindow() {
        const UIGameManager* screen = UIGameManager::single.get();
        return screen != nullptr && screen->finalWindowTr != nullptr
                   ? &screen->finalWindowTr->gameObject()
                   : nullptr;
    }
    static void ShowFinalWindow() {
        GameObject* window = FinalWindow();
        ASSERT_NE(window, nullptr);
        window->SetActive(true);
        window->transform().localScale = Vector3(1, 1, 1);
    }

    // Every line of the label shows, inside its box (a pixel of slack for smoothing).
    void ExpectInside(Text* label, const std::string& what) {
        ASSERT_NE(label, nullptr) << what;
        ASSERT_TRUE(Shown(label->gameObject())) << what;
        if (label->text.empty()) return;
        const PixelBox box = BoxOf(*label->gameObject());
        const LabelDrawing drawing = DrawingOf(*label);
        EXPECT_FALSE(drawing.ink.Empty()) << what << ": \"" << label->text << "\" draws nothing";
        EXPECT_TRUE(box.Contains(drawing.ink, 1))
            << what << ": \"" << label->text << "\" is drawn at " << drawing.ink << ", its box is "
            << box;
        EXPECT_TRUE(drawing.dropped.Empty())
            << what << ": \"" << label->text << "\" drops the line at " << drawing.dropped;
    }

    void ExpectWindowTextsInside(GameObject* root, const std::string& window) {
        ASSERT_NE(root, nullptr) << window;
        const std::vector<Text*> labels = root->GetComponentsInChildren<Text>();
        ASSERT_FALSE(labels.empty()) << window;
        for (Text* label : labels) ExpectInside(label, window + "/" + label->gameObject()->name());
    }

    static BodyPart* MarkedZone(const std::set<int>& done) {
        for (const auto& [id, zone] : BodyPart::bodyPartsRefs) {
            BodyPart* part = zone.get();
            if (part != nullptr && !done.contains(id) && part->isEnabled && !part->isAnimating &&
                Shown(part->gameObject()->GetChild(0))) {
                return part;
            }
        }
        return nullptr;
    }

    // The zone is open and its panel offers an intensity.
    static bool PanelOpenAt(const BodyPart* zone) {
        const PowerBar* bar = PowerBar::single.get();
        if (bar == nullptr || bar->rect == nullptr || !Shown(&bar->rect->gameObject()))
            return false;
        if (zone == nullptr || BodyPart::currBodyPart.get() != zone || zone->isAnimating)
            return false;
        for (GameObject* button : bar->Buttons) {
            const Button* tap = button != nullptr ? button->GetComponent<Button>() : nullptr;
            if (Shown(button) && tap != nullptr && tap->IsInteractable()) return true;
        }
        return false;
    }
    static bool PanelClosed() {
        const PowerBar* bar = PowerBar::single.get();
        return bar == nullptr || bar->rect == nullptr || !Shown(&bar->rect->gameObject());
    }
};

TEST_P(DrawnGameScreenTest, TheOpeningShowsNeitherToolsNorTimerAndTapsOnToolsDoNothing) {
    ASSERT_TRUE(StepUntil(InOpening, startFrames)) << "the opening never played";
    runner->RunFrames(60);
    ASSERT_TRUE(InOpening());
    GameObject* tools = Named("ToolPanel");
    GameObject* timer = Named("Timer");
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(Shown(Inventory::single->holder));

    // Nothing of either is drawn: the screen is the same without them.
    const Shot shown = Take();
    tools->SetActive(false);
    timer->SetActive(false);
    const Shot without = Take();
    tools->SetActive(true);
    timer->SetActive(true);
    const PixelBox toolArea = BoxOf(*Inventory::single->itemsObjects[0]);
    const PixelBox timerArea = BoxOf(*timer);
    EXPECT_TRUE(Differing(shown, without, 8, &toolArea).Empty()) << "a tool is drawn";
    EXPECT_TRUE(Differing(shown, without, 8, &timerArea).Empty()) << "the timer is drawn";

    // A tap where the first tool would be selects nothing.
    Tap(*Inventory::single->itemsObjects[0]);
    runner->RunFrames(30);
    EXPECT_EQ(ItemHandler::currItem.get(), nullptr);

    // Once the game starts, the tools show.
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";
    EXPECT_TRUE(Shown(Inventory::single->holder));
}

TEST_P(DrawnGameScreenTest, EveryResultShowsAPictureOfItsOwn) {
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";
    ShowFinalWindow();
    UIGameManager* screen = UIGameManager::single.get();
    GameObject* picture = screen->finalResultWindowImage->gameObject();
    std::vector<Shot> shots;
    for (int result = 0; result < 5; ++result) {
        screen->SetupFinalWindow(static_cast<GameResultType>(result));
        shots.push_back(Take());
    }
    const PixelBox area = Inner(BoxOf(*picture), 12);
    ASSERT_FALSE(area.Empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_GT(BrightnessSpread(shots[i], area), 12.0) << "result " << i << " is a plain box";
        for (int j = i + 1; j < 5; ++j) {
            EXPECT_GT(MeanDifference(shots[i], area, shots[j], area), 12.0)
                << "results " << i << " and " << j << " look alike";
        }
    }
}

TEST_P(DrawnGameScreenTest, TheOfferShowsAPictureAndHidesTheFinalWindowUnderIt) {
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";
    ShowFinalWindow();
    UIGameManager* screen = UIGameManager::single.get();
    screen->SetupFinalWindow(GameResultType::Win);
    screen->ShowAdsWindow(true);
    GameObject* ads = screen->adsScreen.get();
    ASSERT_TRUE(Shown(ads));
    const Shot over = Take();
    const PixelBox picture = Inner(BoxOf(*screen->adsImage->gameObject()), 12);
    EXPECT_LT(WhiteShare(over, picture), 0.3) << "the offer's picture is a white box";
    EXPECT_GT(BrightnessSpread(over, picture), 12.0) << "the offer's picture is a plain box";

    // The offer's card looks the same whether the final window lies under it or not.
    FinalWindow()->SetActive(false);
    const Shot alone = Take();
    const PixelBox card = Inner(BoxOf(*ads->GetChild(0)), 4);
    EXPECT_TRUE(Differing(over, alone, 4, &card).Empty())
        << "the final window shows through the offer at " << Differing(over, alone, 4, &card);
}

TEST_P(DrawnGameScreenTest, EveryTextOfTheWindowsLiesInsideItsBox) {
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";
    UIGameManager* screen = UIGameManager::single.get();
    ShowFinalWindow();
    for (GameResultType result : {GameResultType::DefeatLives, GameResultType::DefeatSens,
                                  GameResultType::Win, GameResultType::WinHard}) {
        screen->SetupFinalWindow(result);
        ExpectWindowTextsInside(FinalWindow(), "FinalWindow");
    }
    // The first offer of the extra tool, as the tool's lock shows it during a game.
    screen->ShowAdsWindow(false);
    ExpectWindowTextsInside(screen->adsScreen.get(), "AdsWindow");
    screen->adsScreen->SetActive(false);
    FinalWindow()->SetActive(false);
    screen->ShowExit(true);
    ExpectWindowTextsInside(screen->exitQuestionLabel.get(), "ExitQuestion");
}

TEST_P(DrawnGameScreenTest, TheIntensityPanelOfEveryZoneKeepsClearAndHoldsItsTexts) {
    ASSERT_TRUE(StepUntil(ReadyForMove, startFrames)) << "the game never offered a move";
    const std::vector<std::pair<const char*, GameObject*>> keepClear = {
        {"the roulette", Named("Roulette")},
        {"the laughter value", Named("ScoreText")},
        {"the irritation value", Named("AngerText")},
        {"the tools", Named("ToolPanel")},
        {"the menu button", Named("MenuButton")}};
    std::set<int> done;
    for (GameObject* tool : Inventory::single->itemsObjects) {
        const Button* button = tool->GetComponent<Button>();
        if (!Shown(tool) || button == nullptr || !button->IsInteractable()) continue;
        Tap(*tool);
        if (!StepUntil([] { return MarkedZone({}) != nullptr; }, tapFrames)) continue;
        while (BodyPart* zone = MarkedZone(done)) {
            const int id = zone->_ID();
            done.insert(id);
            Ref<BodyPart> open(zone);
            Tap(*zone->gameObject());
            ASSERT_TRUE(StepUntil([&] { return PanelOpenAt(open.get()); }, tapFrames))
                << "zone " << id << " opened no panel";
            const PixelBox panel = CoverOf(PowerBar::single->rect->gameObject());
            for (const auto& [what, object] : keepClear) {
                ASSERT_NE(object, nullptr) << what;
                EXPECT_FALSE(panel.Overlaps(BoxOf(*object)))
                    << "zone " << id << ": the panel " << panel << " covers " << what << " "
                    << BoxOf(*object);
            }
            // A second tap on the zone closes it: no intensity button lies over the zone.
            const Vector2 point = AutoPlayer::ScreenPointOf(*zone->gameObject());
            const PixelBox tapped{
                static_cast<int>(point.x), Screen::height() - static_cast<int>(point.y),
                static_cast<int>(point.x) + 1, Screen::height() - static_cast<int>(point.y) + 1};
            for (GameObject* button : PowerBar::single->Buttons) {
                if (Shown(button)) {
                    EXPECT_FALSE(BoxOf(*button).Overlaps(tapped))
                        << "zone " << id << ": " << button->name() << " lies over the zone";
                }
            }
            const PixelBox screenBox{0, 0, Screen::width(), Screen::height()};
            EXPECT_TRUE(screenBox.Contains(panel, 0)) << "zone " << id << ": " << panel;
            const std::vector<Text*> labels =
                PowerBar::single->rect->gameObject().GetComponentsInChildren<Text>();
            for (Text* label : labels) {
                if (Shown(label->gameObject())) {
                    ExpectInside(label,
                                 "zone " + std::to_string(id) + " " + label->gameObject()->name());
                }
            }
            // The zone again closes it.
            Tap(*zone->gameObject());
            ASSERT_TRUE(
                StepUntil([&] { return open && !open->isAnimating && PanelClosed(); }, tapFrames))
                << "zone " << id << " did not close";
        }
        Tap(*tool);
        runner->RunFrames(30);
    }
    EXPECT_EQ(done.size(), 5u) << "every zone of the first level was opened";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnGameScreenTest, drawnScreenCases, ScreenCaseName);

}  // namespace
}  // namespace velmora::testing
