/*
 * Opens and closes the level window for an episode card. ActionLevelPanel is the way in: it starts
 * the swap of the card's button label and mark, slides the zone, for a card other than 0 together
 * with a move of the card, and gives the back button its next task. isAnimationg is taken there
 * and released when the slide ends, which is also when status takes the new state. Setup has to
 * run before the first frame, which collects the level buttons from the zone.
 */
#include "menu/LevelsWindowManager.h"

#include "content/EpisodeData.h"
#include "menu/LevelElement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

namespace {
// The zone and the moving card count as arrived within this distance.
constexpr float arrived = 0.1f;

void Play(const std::function<void()>& sound) {
    if (sound) sound();
}
}  // namespace

void LevelsWindowManager::Setup(const MenuSceneRefs& scene) {
    objects = scene;
    // The zone must still stand in its closed place here, because this offset is where each
    // closing slides it back to.
    if (RectTransform* zone = ZoneRect()) levelHideOffset = zone->offsetMax();
}

void LevelsWindowManager::OnFirstFrame() {
    levelElements.clear();
    GameObject* zone = objects.levelZoneRect.get();
    if (zone == nullptr || zone->ChildCount() == 0) return;
    GameObject* holder = zone->GetChild(0);
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        if (auto* element = holder->GetChild(i)->GetComponent<LevelElement>()) {
            levelElements.emplace_back(element);
        }
    }
}

RectTransform* LevelsWindowManager::ZoneRect() const {
    return RectTransform::Of(objects.levelZoneRect.get());
}

// The list is fetched anew on each call; an unset callout or an index outside the list gives null.
EpisodeData* LevelsWindowManager::Card(int index) const {
    if (!getEpisodeDatas || index < 0) return nullptr;
    const std::vector<EpisodeData*> cards = getEpisodeDatas();
    return static_cast<std::size_t>(index) < cards.size() ? cards[static_cast<std::size_t>(index)]
                                                          : nullptr;
}

RectTransform* LevelsWindowManager::CardRect(int index) const {
    EpisodeData* card = Card(index);
    return card != nullptr ? card->girlRect() : nullptr;
}

void LevelsWindowManager::ActionLevelPanel(bool isOpen, int ID) {
    // status changes only at the end of a slide, so isAnimationg has to cover the time in between.
    if (isAnimationg || isOpen == status) return;
    if (Card(ID) == nullptr) {
        Log::Error("Level window asked for a card that does not exist");
        return;
    }
    if (GameObject* panel = objects.levelsPanel.get(); panel != nullptr && !panel->activeSelf()) {
        panel->SetActive(true);
    }
    // Set before the tasks start, since they find their card through actualID.
    actualID = ID;
    isAnimationg = true;

    StartCoroutine(ChangeChooseButton(isOpen));

    std::function<void()> backListener;
    Ref<LevelsWindowManager> self(this);
    if (isOpen) {
        // Card 0 already stands where the others are moved to, so for it only the zone slides.
        if (actualID != 0) {
            StartCoroutine(MoveGirlPanel(true));
        } else {
            StartCoroutine(LevelsPanelAnim(true));
        }
        for (const Ref<LevelElement>& element : levelElements) {
            if (element) element->SetupSprite();
        }
        const int id = actualID;
        backListener = [self, id] {
            if (self) self->ActionLevelPanel(false, id);
        };
    } else {
        if (actualID != 0) {
            StartCoroutine(MoveGirlPanel(false));
        } else {
            // For card 0 the other cards are brought back by LateWait; MoveGirlPanel does that
            // itself at its end.
            StartCoroutine(LateWait(LevelsPanelAnim(false), ID));
        }
        LevelElement::ResetAll();
        backListener = [self] {
            if (self && self->changePanel) self->changePanel(0);
        };
    }

    if (Button* back = objects.backButton.get()) {
        // The back button closes an open window and otherwise leads to panel 0. Without the
        // removal listeners would pile up, and one tap could do both.
        back->onClick.RemoveAllListeners();
        back->onClick.AddListener(std::move(backListener));
    }
}

// One object shrinks to zero width before the other grows, so the two are not swapped in at once:
// opening replaces the label with the mark, closing the mark with the label.
Task LevelsWindowManager::ChangeChooseButton(bool isOpen) {
    EpisodeData* card = Card(actualID);
    if (card == nullptr) co_return;
    Ref<GameObject> label(card->chooseButtonTextRect() != nullptr
                              ? &card->chooseButtonTextRect()->gameObject()
                              : nullptr);
    Ref<GameObject> mark(card->choosenMarkRect() != nullptr ? &card->choosenMarkRect()->gameObject()
                                                            : nullptr);
    Ref<GameObject> shrinking = isOpen ? label : mark;
    Ref<GameObject> growing = isOpen ? mark : label;

    while (shrinking && shrinking->transform().localScale.x != 0) {
        Transform& t = shrinking->transform();
        t.localScale = MoveTowards(t.localScale, Vector3(0, 1, 1), scaleSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
    while (growing && growing->transform().localScale.x != 1) {
        Transform& t = growing->transform();
        t.localScale = MoveTowards(t.localScale, Vector3::One(), scaleSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
}

Task LevelsWindowManager::LevelsPanelAnim(bool isOpen) {
    const Vector2 target = isOpen ? Vector2() : levelHideOffset;
    Play(isOpen ? aboutSound : aboutReverseSound);
    while (true) {
        RectTransform* zone = ZoneRect();
        // A missing zone counts as arrived, so the flag is still released and later requests are
        // not blocked.
        if (zone == nullptr || Vector2::Distance(zone->offsetMax(), target) <= arrived) {
            isAnimationg = false;
            status = isOpen;
            co_return;
        }
        zone->SetOffsetMax(MoveTowards(zone->offsetMax(), target, openSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
}

Task LevelsWindowManager::MoveGirlPanel(bool isOpen) {
    // Copied before the first wait, because actualID is shared and this task still needs its own
    // card at the end.
    const int id = actualID;
    RectTransform* first = CardRect(0);
    RectTransform* moving = CardRect(id);
    if (moving == nullptr || first == nullptr) {
        co_await LevelsPanelAnim(isOpen);
        co_return;
    }
    Ref<GameObject> card(&moving->gameObject());

    if (isOpen) {
        // Remembered for the closing, which sends the card back here.
        lastPos = moving->anchoredPosition();
        const Vector2 destination = first->anchoredPosition();
        while (card && Vector2::Distance(RectTransform::Of(card.get())->anchoredPosition(),
                                         destination) > arrived) {
            RectTransform* rect = RectTransform::Of(card.get());
            rect->SetAnchoredPosition(
                MoveTowards(rect->anchoredPosition(), destination, openSpeed * Time::DeltaTime()));
            co_await NextFrame();
        }
        // isAnimationg stays held through the card's move and is released by this slide.
        StartCoroutine(LevelsPanelAnim(true));
        co_return;
    }

    // Closing: the zone slides shut where the card stands, then the card goes back to its own
    // place and only then do the other cards grow back around it.
    co_await LevelsPanelAnim(false);
    // The slide has just released the flag; it is taken again so that no request starts while the
    // card travels back.
    isAnimationg = true;
    while (card && Vector2::Distance(RectTransform::Of(card.get())->anchoredPosition(), lastPos) >
                       arrived) {
        RectTransform* rect = RectTransform::Of(card.get());
        rect->SetAnchoredPosition(
            MoveTowards(rect->anchoredPosition(), lastPos, openSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
    // The loop may stop up to 0.1 short. Without this step a card from 600 could rest at 599.95,
    // and the next opening would save that as its place.
    if (card) RectTransform::Of(card.get())->SetAnchoredPosition(lastPos);
    isAnimationg = false;
    if (showAnotherGirls) showAnotherGirls(id);
}

// Waits for the given slide to end before the other cards grow back, so they do not appear while
// the zone is still closing.
Task LevelsWindowManager::LateWait(Task task, int ID) {
    co_await StartCoroutine(std::move(task));
    if (showAnotherGirls) showAnotherGirls(ID);
}

}  // namespace velmora
