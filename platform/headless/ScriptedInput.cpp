/*
 * Turns gestures into changes of the shared Input, each followed by frames on the runner so that
 * the engine gets to see them. The order carries the meaning: a press is set before the first
 * frame that should see it, and a release before the frame that ends the gesture.
 */
#include "platform/headless/ScriptedInput.h"

#include <cassert>

namespace velmora {

ScriptedInput::ScriptedInput(HeadlessRunner& runner) : runner(runner) {
    Input::Reset();
}

ScriptedInput::~ScriptedInput() {
    Input::Reset();
}

void ScriptedInput::Tap(Vector2 screenPoint) {
    Input::SetMousePosition(screenPoint);
    Input::PressMouseButton(0);
    runner.RunFrame();
    Input::ReleaseMouseButton(0);
    runner.RunFrame();
}

void ScriptedInput::HoldPointer(Vector2 screenPoint, int frames) {
    // With no frame in between, the press and the release would both fall before the same frame.
    assert(frames >= 1 && "a touch is held for at least one frame");
    Input::SetMousePosition(screenPoint);
    Input::PressMouseButton(0);
    runner.RunFrames(frames);
    Input::ReleaseMouseButton(0);
    runner.RunFrame();
}

void ScriptedInput::Drag(Vector2 from, Vector2 to, int steps) {
    assert(steps >= 1 && "a drag moves in at least one step");
    Input::SetMousePosition(from);
    Input::PressMouseButton(0);
    runner.RunFrame();
    for (int step = 1; step <= steps; ++step) {
        // The last step lands on `to` exactly, whatever the rounding of the ones before.
        float t = static_cast<float>(step) / static_cast<float>(steps);
        Input::SetMousePosition(step == steps ? to : from + (to - from) * t);
        // Released before the frame runs, so the last move and the release arrive together: with 4
        // steps the pointer is held at a quarter, half and three quarters of the way, and let go
        // at `to`.
        if (step == steps) Input::ReleaseMouseButton(0);
        runner.RunFrame();
    }
}

void ScriptedInput::HoldKey(KeyCode key, int frames) {
    assert(frames >= 1 && "a key is held for at least one frame");
    Input::PressKey(key);
    runner.RunFrames(frames);
    Input::ReleaseKey(key);
    runner.RunFrame();
}

void ScriptedInput::HoldKeys(KeyCode first, KeyCode second, int frames) {
    assert(frames >= 1 && "keys are held for at least one frame");
    Input::PressKey(first);
    Input::PressKey(second);
    runner.RunFrames(frames);
    Input::ReleaseKey(first);
    Input::ReleaseKey(second);
    runner.RunFrame();
}

}  // namespace velmora
