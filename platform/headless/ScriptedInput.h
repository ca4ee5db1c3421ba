#pragma once
// Scripted taps and key presses for headless runs: each gesture feeds Input and runs the frames
// it spans on the runner, then leaves the engine between frames with everything released.
//
// Construction and destruction Reset() the process-wide Input, so no state leaks between tests.

#include "platform/core/Input.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Math.h"
#include "platform/headless/HeadlessRunner.h"

namespace velmora {

class ScriptedInput {
public:
    explicit ScriptedInput(HeadlessRunner& runner);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Moves the pointer to screenPoint, presses the primary button for one frame and releases
    // it in the next: two frames run, the second being the frame of the release.
    void Tap(Vector2 screenPoint);
    // A touch that stays: pressed at screenPoint and held through `frames` frames (down in the
    // first), then released there in one more frame. frames >= 1.
    void HoldPointer(Vector2 screenPoint, int frames);
    // A swipe: pressed at `from` in the first frame, then moved an equal step towards `to` in
    // each of the next `steps` frames while held, and released at `to` in the last of them:
    // steps + 1 frames run. steps >= 1.
    void Drag(Vector2 from, Vector2 to, int steps);
    // Holds key through `frames` frames (GetKey true in each, GetKeyDown in the first), then
    // runs one more frame in which it is released (GetKeyUp). frames >= 1.
    void HoldKey(KeyCode key, int frames);
    // The same for two keys pressed together (Left Alt with Q).
    void HoldKeys(KeyCode first, KeyCode second, int frames);

    // Single steps for scripts that need other timings; they run no frame.
    void MovePointer(Vector2 screenPoint) { Input::SetMousePosition(screenPoint); }
    void PressPointer() { Input::PressMouseButton(0); }
    void ReleasePointer() { Input::ReleaseMouseButton(0); }

private:
    HeadlessRunner& runner;
};

}  // namespace velmora
