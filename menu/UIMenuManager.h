#pragma once
// The menu controller: its windows, the episode cards and the level window.
//
// The menu's windows and animations are built with the menu; for now this component records
// the level window requests the episode cards make.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

struct LevelPanelRequest {
    bool isOpen = false;
    int ID = -1;
};

class UIMenuManager : public Component {
public:
    static inline Ref<UIMenuManager> single;

    // Opens (true) or closes the level window of card ID and shrinks the other cards.
    static void ActionWithLevelPanel(bool isOpen, int ID);

    // The last request, and how many have been made.
    static LevelPanelRequest LastLevelPanelRequest() { return lastRequest; }
    static int LevelPanelRequestCount() { return requestCount; }

protected:
    void OnCreate() override;

private:
    static inline LevelPanelRequest lastRequest;
    static inline int requestCount = 0;
};

}  // namespace velmora
