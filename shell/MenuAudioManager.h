#pragma once
// The menu's music and sounds, and the music setting.
//
// The music source, the clips and the music toggle are built with the menu; for now this
// component keeps the music state and saves it under "Music".

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class MenuAudioManager : public Component {
public:
    static inline Ref<MenuAudioManager> single;

    // At menu start: applies the saved music setting (on by default).
    static void CreateSoundData();
    // Turns the music on or off and saves the setting.
    static void TurnMusic(bool state);
    static bool IsMusicOn();

protected:
    void OnCreate() override;

private:
    static inline bool musicOn = false;
};

}  // namespace velmora
