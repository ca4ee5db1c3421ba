#pragma once
// The level window of the episode selection: a zone that slides open beside the chosen card
// with the episode's level buttons (LevelElement). Opening swaps the card's choose label for
// its chosen mark and, for a card other than the first, first moves the card to the first
// card's place; closing does the reverse. The back button always carries the listener of the
// window's current state: close the window while it is open or opening, back to the main menu
// once it is closing.
//
// A sub-controller of the menu controller, on the controller's own object; its frame tasks run
// there. Main thread only; isAnimationg keeps a second opening or closing out while one runs.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Button;
class EpisodeData;
class GameObject;
class LevelElement;
class RectTransform;
class UIMenuManager;

// The level window's scene objects, referenced by the menu controller.
struct LevelsWindowObjects {
    Ref<GameObject> levelsPanel;
    // The sliding zone; its first child holds the level buttons in level order.
    Ref<GameObject> levelZoneRect;
    Ref<Button> backButton;
};

class LevelsWindowManager : public Component {
public:
    // Operations of the menu controller that the level window calls.
    struct Callouts {
        // The episode cards in the menu's order (EDs).
        std::function<std::vector<EpisodeData*>()> GetEpisodeDatas;
        std::function<void(int)> ChangePanel;
        // Starts the frame task that grows every card but the given one back.
        std::function<void(int)> ShowAnotherGirls;
        std::function<void()> AboutSound;
        std::function<void()> AboutReverseSound;
    };
    static inline Callouts callouts;

    // Called by the menu controller on its first frame; the zone's present upper-right offset
    // becomes its closed place.
    void Setup(UIMenuManager* f, const LevelsWindowObjects& objects);
    // Opens (true) or closes the window of card ID. Ignored while an opening or closing runs
    // and towards the state the window is in already.
    void ActionLevelPanel(bool isOpen, int ID);

    Task ChangeChooseButton(bool isOpen);
    Task LevelsPanelAnim(bool isOpen);
    Task MoveGirlPanel(bool isOpen);
    // Runs task to its end, then grows the other cards back.
    Task LateWait(Task task, int ID);

    const std::vector<Ref<LevelElement>>& LevelElements() const { return levelElements; }
    bool IsAnimating() const { return isAnimationg; }
    bool Status() const { return status; }
    int ActualID() const { return actualID; }

    float openSpeed = 2500;
    float scaleSpeed = 10;
    Vector2 levelHideOffset;
    Vector2 lastPos;

protected:
    void OnFirstFrame() override;

private:
    EpisodeData* Card(int index) const;
    RectTransform* CardRect(int index) const;
    RectTransform* ZoneRect() const;

    Ref<UIMenuManager> friendManager;  // the menu controller (`friend` is a reserved word)
    LevelsWindowObjects objects;
    std::vector<Ref<LevelElement>> levelElements;
    int actualID = 0;
    bool isAnimationg = false;
    bool status = false;
};

}  // namespace velmora
