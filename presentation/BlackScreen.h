#pragma once
// The two full-screen overlays of a scene and their fades. The black overlay hides the screen
// while videos are swapped and scenes change; the transition overlay is faded over the loop
// video when a move's video is about to start. Callers either co_await a fade from inside a
// frame task (it runs nested and the caller resumes when it ends) or start it on one of their
// own components and go on. The game screen reaches the black fade through its callout
// (UIGameManager::actionBlackScreen; PresentationCallouts).

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Image;

class BlackScreen : public Component {
public:
    static inline ProcessWide<Ref<BlackScreen>> single;
    // Set at the end of every fade of either overlay: true after a fade-in, false after a
    // fade-out.
    static inline ProcessWide<bool> isShowed{false};

    // Scene data. The overlays' red, green and blue stay as configured; fades change alpha only.
    Ref<Image> transitionOverlap;
    Ref<Image> blackOverlap;
    bool isSetuped = true;

    // state: true fades in, false fades out. Returns the fade, not yet started.
    // Black: 0.03 alpha a frame (34 frames for a full swing, whatever the frame rate).
    static Task ActionBlackScreen(bool state);
    // Transition: 5 x frame time a frame (0.2 s of game time for a full swing).
    static Task ActionTransitionScreen(bool state);

protected:
    void OnCreate() override;

private:
    enum class Overlay { Black, Transition };
    static Task Fade(Overlay overlay, bool state);
};

}  // namespace velmora
