#pragma once
// Pointer and keyboard state as the game reads it during a frame, and the small feed through
// which a backend (desktop events, a headless script) reports what the user did.
//
// Frame edges: "down" and "up" read true only during the one frame in which the press or the
// release happened; "held" reads true from the frame of the press until the frame of the
// release. The feed may be called at any time; every press and release it reports belongs to the
// next frame Engine::Frame runs (the engine counts a frame at its start, so a change fed before
// frame N, or during frame N - 1, is stamped N and reads from frame N on). A backend therefore
// polls its events and feeds them, then calls Engine::Frame; there is no per-frame reset to
// forget, and a frame run without any feed sees no stale edges. A press and a release fed before
// the same frame read as both down and up in that frame, and not held.
//
// Pointer positions are screen pixels from the lower-left corner of the window, y up, the
// convention of the camera's screen points; the position is the last one fed, at once. A touch
// screen feeds its first touch as button 0.
//
// The state is process-wide, like Time. Reset() forgets it all; every engine test that feeds
// input starts from a Reset() (ScriptedInput does it). Main thread only.

#include "platform/core/KeyCode.h"
#include "platform/core/Math.h"

namespace velmora {

class Input {
public:
    // Pointer buttons: 0 primary (a touch), 1 secondary, 2 middle.
    static constexpr int MouseButtonCount = 3;

    // --- Reading, from the game ---------------------------------------------------------------

    // The pointer's last reported position, in screen pixels.
    static Vector2 MousePosition();
    // Held down now.
    static bool GetMouseButton(int button);
    // Pressed during the current frame.
    static bool GetMouseButtonDown(int button);
    // Released during the current frame.
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // --- Feeding, from a backend --------------------------------------------------------------

    static void SetMousePosition(Vector2 screenPixels);
    // A press of a button already held, or a release of one not held, changes nothing (key
    // repeat and lost events must not make extra edges).
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // Everything released, no edges, pointer at (0, 0).
    static void Reset();
};

}  // namespace velmora
