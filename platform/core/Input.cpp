#include "platform/core/Input.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "platform/core/Time.h"

namespace velmora {
namespace {

// Edges are stamped with the number of the frame they belong to. Frame numbers start at 1, so
// 0 never matches a running frame and stands for "never".
// "held" is the latest fed value; heldBefore is what the frames before changeFrame see, so a
// change fed during a frame shows in the next one only, like the edges.
struct ButtonState {
    bool held = false;
    bool heldBefore = false;
    std::uint64_t changeFrame = 0;
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
};

struct State {
    Vector2 pointer;
    std::array<ButtonState, Input::MouseButtonCount> buttons{};
    std::array<ButtonState, static_cast<std::size_t>(KeyCode::Count)> keys{};
};

State& state() {
    static State instance;
    return instance;
}

// The engine counts a frame at its start: whether called between frames or during one, the next
// frame to run is the present count plus one.
std::uint64_t NextFrame() {
    return Time::FrameCount() + 1;
}

ButtonState& Button(int button) {
    assert(button >= 0 && button < Input::MouseButtonCount && "pointer buttons are 0, 1 and 2");
    return state().buttons[static_cast<std::size_t>(button)];
}

ButtonState& Key(KeyCode key) {
    assert(key >= KeyCode::Space && key < KeyCode::Count && "KeyCode::Count is not a key");
    return state().keys[static_cast<std::size_t>(key)];
}

void Change(ButtonState& b, bool held) {
    std::uint64_t frame = NextFrame();
    if (b.changeFrame != frame) {
        b.heldBefore = b.held;
        b.changeFrame = frame;
    }
    b.held = held;
    (held ? b.downFrame : b.upFrame) = frame;
}

void Press(ButtonState& b) {
    if (!b.held) Change(b, true);
}

void Release(ButtonState& b) {
    if (b.held) Change(b, false);
}

bool Held(const ButtonState& b) {
    return b.changeFrame > Time::FrameCount() ? b.heldBefore : b.held;
}

bool InThisFrame(std::uint64_t stamp) {
    return stamp != 0 && stamp == Time::FrameCount();
}

}  // namespace

Vector2 Input::MousePosition() {
    return state().pointer;
}
bool Input::GetMouseButton(int button) {
    return Held(Button(button));
}
bool Input::GetMouseButtonDown(int button) {
    return InThisFrame(Button(button).downFrame);
}
bool Input::GetMouseButtonUp(int button) {
    return InThisFrame(Button(button).upFrame);
}

bool Input::GetKey(KeyCode key) {
    return Held(Key(key));
}
bool Input::GetKeyDown(KeyCode key) {
    return InThisFrame(Key(key).downFrame);
}
bool Input::GetKeyUp(KeyCode key) {
    return InThisFrame(Key(key).upFrame);
}

void Input::SetMousePosition(Vector2 screenPixels) {
    state().pointer = screenPixels;
}
void Input::PressMouseButton(int button) {
    Press(Button(button));
}
void Input::ReleaseMouseButton(int button) {
    Release(Button(button));
}
void Input::PressKey(KeyCode key) {
    Press(Key(key));
}
void Input::ReleaseKey(KeyCode key) {
    Release(Key(key));
}

void Input::Reset() {
    state() = State{};
}

}  // namespace velmora
