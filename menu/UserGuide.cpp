/*
 * Shows the user guide one page at a time, fading the old page out while the new one fades in and
 * its highlight and dot scale up. Setup has to run first, as it stores the pages and their labels.
 * ShowWindow then starts the tasks and rewires the next button, which leads to the following page
 * or, on the last, starts the game. Two flags, held for the length of a fade, block further page
 * changes.
 */
#include "menu/UserGuide.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {
// Alpha and scale units per second of a page change: 0.1 s for a whole change.
constexpr float changeSpeed = 10;
}  // namespace

void UserGuide::Setup(const MenuSceneRefs& scene, const std::vector<std::vector<Image*>>& windows) {
    objects = scene;
    learnWindows.clear();
    learnTexts.clear();
    // learnTexts mirrors learnWindows: the same page and position give an image and its label. A
    // missing label is logged and kept as null, so the positions still agree.
    for (const std::vector<Image*>& page : windows) {
        std::vector<Ref<Image>> images;
        std::vector<Ref<Text>> texts;
        for (Image* image : page) {
            images.emplace_back(image);
            Text* label = image != nullptr ? image->gameObject()->GetComponentInChildren<Text>(true)
                                           : nullptr;
            if (label == nullptr) Log::Error("Error: text not found!");
            texts.emplace_back(label);
        }
        learnWindows.push_back(std::move(images));
        learnTexts.push_back(std::move(texts));
    }
}

bool UserGuide::HasPage(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < learnWindows.size();
}

void UserGuide::ShowWindow(int id) {
    // Requests made during a change are dropped, not queued, so quick taps cannot skip pages.
    if (id == currID || isShowing || isHiding) return;
    if (!HasPage(id)) {
        Log::Error("User guide has no such page");
        return;
    }
    // -1 means that no page has been shown yet, so there is none to hide. currID must still hold
    // the old page here.
    if (currID != -1) StartCoroutine(HideWindowAnim(currID));
    StartCoroutine(ShowWindowAnim(id));
    currID = id;

    Button* next = objects.guideNextButton.get();
    if (next == nullptr) return;
    next->onClick.RemoveAllListeners();
    GameObject* button = next->gameObject();
    GameObject* nextLabel = button->ChildCount() > 0 ? button->GetChild(0) : nullptr;
    GameObject* playLabel = button->ChildCount() > 1 ? button->GetChild(1) : nullptr;
    // With four pages, id 3 is the last: 3 >= 4 - 1.
    const bool lastPage = id >= PageCount() - 1;
    if (lastPage) {
        Ref<UserGuide> self(this);
        next->onClick.AddListener([self] {
            if (self && self->lightsOffAndPlay) self->lightsOffAndPlay();
        });
    } else {
        Ref<UserGuide> self(this);
        // Captured by value, so the listener on page 1 asks for page 2 whatever currID becomes
        // later.
        const int following = currID + 1;
        next->onClick.AddListener([self, following] {
            if (self) self->ShowWindow(following);
        });
    }
    if (nextLabel != nullptr) nextLabel->SetActive(!lastPage);
    if (playLabel != nullptr) playLabel->SetActive(lastPage);
}

void UserGuide::ResetAnim(int id) {
    if (HasPage(id)) StartCoroutine(HideWindowAnim(id));
}

Task UserGuide::ShowWindowAnim(int id) {
    co_await FadePage(id, 1, isShowing);
}

Task UserGuide::HideWindowAnim(int id) {
    co_await FadePage(id, 0, isHiding);
}

// isFlag refers to isShowing or isHiding of this component and stays true until the lead image
// reaches the target. An unknown page returns before setting it, so it cannot get stuck.
Task UserGuide::FadePage(int id, float target, bool& isFlag) {
    if (!HasPage(id)) co_return;
    isFlag = true;
    StartCoroutine(ScaleAnimPart(id, target == 1 ? Vector3::One() : Vector3(0, 1, 1)));
    const std::vector<Ref<Image>>& images = learnWindows[static_cast<std::size_t>(id)];
    const std::vector<Ref<Text>>& texts = learnTexts[static_cast<std::size_t>(id)];
    while (true) {
        // The page's first image leads the fade; a page without it has nothing to fade.
        Image* lead = images.empty() ? nullptr : images.front().get();
        if (lead == nullptr || lead->color.a == target) {
            isFlag = false;
            co_return;
        }
        // At 0.02 s per frame the step is 0.2, so a page takes about five frames.
        const float a = MoveTowards(lead->color.a, target, changeSpeed * Time::DeltaTime());
        const Color white = Color::White().WithAlpha(a);
        for (const Ref<Image>& image : images) {
            if (image) image->color = white;
        }
        // A page image whose label is missing (reported at set-up) fades without it.
        for (const Ref<Text>& text : texts) {
            if (text) text->color = white;
        }
        co_await NextFrame();
    }
}

// The highlight alone decides when the scaling ends, and the dot follows it. An id beyond either
// list gives a null reference; without a highlight the loop does not run. FadePage has already
// ruled out negative ids.
Task UserGuide::ScaleAnimPart(int id, Vector3 target) {
    const std::size_t index = static_cast<std::size_t>(id);
    Ref<GameObject> highlight =
        index < objects.highlights.size() ? objects.highlights[index] : nullptr;
    Ref<GameObject> dot =
        index < objects.radioCircles.size() ? objects.radioCircles[index] : nullptr;
    while (highlight && highlight->transform().localScale.x != target.x) {
        const float step = changeSpeed * Time::DeltaTime();
        Transform& h = highlight->transform();
        h.localScale = MoveTowards(h.localScale, target, step);
        if (dot)
            dot->transform().localScale = MoveTowards(dot->transform().localScale, target, step);
        co_await NextFrame();
    }
}

}  // namespace velmora
