#pragma once
// The game's own scene switcher for the two transitions that start inside the game scene: back
// to the menu and replay.
//
// Only the entry points exist so far and they record the request; the fade, the discarding of
// the episode and the scene load are built with the scene flow.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class SceneManager : public Component {
public:
    static inline Ref<SceneManager> single;

    // Loads the menu and discards the chosen episode.
    static void BackToMenu();
    // Reloads the game scene, keeping the chosen episode.
    static void Replay();

    int backToMenuCalls = 0;
    int replayCalls = 0;

protected:
    void OnCreate() override;
};

}  // namespace velmora
