#pragma once
// Developer key chords, every frame while held: Left Alt with Q deletes every saved value;
// Left Alt with W grants the advertisement reward. They act only in developer mode
// (DeveloperTools::enabled), so a player's game never loses its progress to a key chord even
// if the component were placed in a scene by mistake.
//
// Main thread only.

#include "platform/core/Component.h"

namespace velmora {

class AntiDeleteAll : public Component {
protected:
    void OnFrame() override;
};

}  // namespace velmora
