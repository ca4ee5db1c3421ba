#pragma once
// The move timer: a ring that empties while a move's time runs; when it is empty the game is
// lost on time and the timer's frame blinks until the scene ends. Nothing in the game starts a
// countdown today; the game screen stops the timer when a move's video starts and when a game
// ends, which keeps it hidden.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Image;

class Timer : public Component {
public:
    static inline ProcessWide<Ref<Timer>> single;

    // Starts a countdown of `time` seconds of scaled game time on the registered timer. A time
    // of 0 or less loses the game at once.
    static void ShowTimer(float time);
    // Hides the ring and makes a running countdown end quietly at its next frame.
    static void StopTimer();

    // Scene data: the ring whose fill amount shows the time left, and the frame that blinks.
    Ref<Image> imageToUpdate;
    Ref<Image> img;
    // True once the timer has been stopped; a running countdown ends quietly when it sees it.
    bool isOpen = false;

    // The alpha change per frame of the blink after a timeout (20 frames for a full fade).
    static constexpr float blinkStep = 0.05f;

protected:
    void OnCreate() override;

private:
    Task DoTimer(float time);
    Task BlinkTimer();
};

}  // namespace velmora
