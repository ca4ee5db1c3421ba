#pragma once
// Builds the message window's objects with the look of the other windows: a dimming layer over
// the whole canvas that takes every tap while a message shows, the centred panel (#141A2A at
// 85 %, rounded corners, the accent rim) with its sentence and one button per kind, and the
// "playing without saving" note at the top of the screen.

namespace velmora {

class GameObject;
class PlayerMessageWindow;

class PlayerMessageWindowBuilder {
public:
    // Under canvas, drawn over what the canvas already holds.
    static PlayerMessageWindow* Build(GameObject* canvas);
};

}  // namespace velmora
