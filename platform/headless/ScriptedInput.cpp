#include "platform/headless/ScriptedInput.h"

#include <cassert>

namespace velmora {

ScriptedInput::ScriptedInput(HeadlessRunner& runner) : runner(runner) { Input::Reset(); }

ScriptedInput::~ScriptedInput() { Input::Reset(); }

void ScriptedInput::Tap(Vector2 screenPoint) {
    Input::SetMousePosition(screenPoint);
    Input::PressMouseButton(0);
    runner.RunFrame();
    Input::ReleaseMouseButton(0);
    runner.RunFrame();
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
