#pragma once
// Picks the menu's background video at random from a few clips of one girl's content package
// once that package is loaded, mirrors the picture for the third clip, and starts it. The
// choice is made once per visit of the menu (the scene is rebuilt on each return).
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/media/VideoClip.h"

namespace velmora {

class RandomBackground : public Component {
public:
    // Scene data: the girl whose package holds the clips, and the clips' names in it.
    std::string backGirlName;
    std::vector<std::string> clipsPaths;
    // Looked up from the cache, in the order of clipsPaths.
    std::vector<VideoClipRef> clips;

    // The index chosen on this visit; -1 until the choice is made.
    int ChosenIndex() const { return chosenIndex; }

protected:
    void OnFirstFrame() override;

private:
    Task ChooseAndPlay();

    int chosenIndex = -1;
};

}  // namespace velmora
