#pragma once
// The photo carousel: the album's cards lie in a horizontal scroll view as an overlapping row,
// and this component, on the scroll view's content object, makes that row settle on the card
// nearest to the scroll position once the player lets go. The focused card slides aside from
// the row; only it and its two neighbours stay active; a sound marks each change of focus; and
// the row cannot be pulled past its first or last card.
//
// The border clamp runs every frame (so the scroll view can never show the row beyond its
// ends, whatever it does in between); the slide and the snap run in the fixed step. The scroll
// view is on the content's grandparent (content -> viewport -> scroll view).
//
// Idle until the album hands over the cards with SetElements; idle again after ResetElements.
// Main thread only.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class RectTransform;
class ScrollRect;

class SnapScrolling : public Component {
public:
    // The menu audio's short sound of a change of the focused card. Set by the menu controller
    // on its first frame (on its snapScroll); goes with this component; unset, silent.
    std::function<void()> alboumSound;

    // Called by the album once its cards are created and placed: the content starts at
    // startPos's x (the last card's place), and each card's current anchored position becomes
    // its rest place. An empty list leaves the carousel set but without any card to clamp to,
    // focus or snap on: it then does nothing.
    void SetElements(const std::vector<RectTransform*>& rElements, Vector2 startPos);
    // Called by the album when it destroys its cards.
    void ResetElements();
    // Drag start (true) and drag end (false) of the scroll view; bound to the scroll view's
    // drag events on the first frame.
    void Scrolling(bool state);

    // The card in focus at the last fixed step; -1 before the first one after SetElements.
    int FocusedIndex() const { return oldIndex; }
    // Card index's rest place (its anchored position when the cards were handed over).
    Vector2 RestPlace(std::size_t index) const {
        return index < coord.size() ? coord[index] : Vector2();
    }
    std::size_t CardCount() const { return coord.size(); }
    bool IsSetuped() const { return isSetuped; }
    bool IsScrolling() const { return isScrolling; }
    ScrollRect* ScrollView() const;

    float scrollSpeed = 4;
    float scaleSpeed = 10;
    float rollingScale = 100;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnFixedStep() override;

private:
    void FindScrollView();
    RectTransform* Element(std::size_t index) const;
    // The content's anchored x kept within the first and last rest places.
    void ClampToBorders();

    RectTransform* scrollRect = nullptr;  // the content's own rectangle (its own transform)
    // Rectangles are kept by their objects: a card may be destroyed under the carousel.
    std::vector<Ref<GameObject>> rectElements;
    Ref<ScrollRect> scrollView;
    std::vector<Vector2> coord;
    bool isScrolling = false;
    bool isSetuped = false;
    bool dragEventsBound = false;
    int oldIndex = -1;
};

}  // namespace velmora
