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

#include "menu/MenuSceneRefs.h"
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

class LevelsWindowManager : public Component {
public:
    // What the level window calls of the menu controller and the menu audio. Each is set by the
    // menu controller when it adds this component on its first frame, and goes with this
    // component; unset, nothing is called (and no card is found).
    // The episode cards in the menu's order (EDs).
    std::function<std::vector<EpisodeData*>()> getEpisodeDatas;
    std::function<void(int)> changePanel;
    // Starts the frame task that grows every card but the given one back.
    std::function<void(int)> showAnotherGirls;
    std::function<void()> aboutSound;
    std::function<void()> aboutReverseSound;

    // Called by the menu controller on its first frame with the scene references it shares (the
    // level window uses levelsPanel, levelZoneRect and backButton); the zone's present
    // upper-right offset becomes its closed place.
    void Setup(const MenuSceneRefs& scene);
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

    MenuSceneRefs objects;
    std::vector<Ref<LevelElement>> levelElements;
    int actualID = 0;
    bool isAnimationg = false;
    bool status = false;
};

}  // namespace velmora
