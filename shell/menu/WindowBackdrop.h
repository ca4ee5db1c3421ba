#pragma once
// The dark backing behind the main menu's windows: while any of them is out (grown above
// nothing), the menu behind it is hidden under a full-screen backing that fades in, and taps
// stop at it, so that no hidden button can be reached; once the window has gone back to its
// button, taps go through again at once and the backing fades out.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class Image;

class WindowBackdrop : public Component {
public:
    // The backing's picture; its colour's alpha is the backing's alpha once faded in.
    Ref<Image> backing;
    // The windows whose being out shows the backing.
    std::vector<Ref<GameObject>> windows;
    float fullAlpha = 0.85f;
    float fadeSeconds = 0.15f;

    // Whether any window is out.
    bool AnyWindowOut() const;

protected:
    void OnFrame() override;

private:
    float alpha = 0;
};

}  // namespace velmora
