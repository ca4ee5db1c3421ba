#pragma once
// The contents of an album card (its texts, tool pictures, price and buy button, marks) show
// only while the card is the one centred in the album's window. The cards overlap in a row,
// so a neighbour's status line or heading would peek out from under the centred card cut in
// half ("need to complete the", a lone number); the neighbour shows its face and frame only,
// and its contents come back as it reaches the middle.
//
// On the card's root; the window is the card's grandparent (card -> content -> viewport).
// Main thread only.

#include "platform/core/Component.h"

namespace velmora {

class PhotoCardFocus : public Component {
public:
    // How far from the window's middle, in parts of the card's width, the card still counts
    // as centred.
    float centredWithin = 0.2f;

    // Whether the card's centre lies within centredWithin of the window's middle (true when
    // there is no window to measure against).
    bool IsCentred() const;

protected:
    void OnFrame() override;
};

}  // namespace velmora
