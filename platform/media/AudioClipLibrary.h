#pragma once
// Where the scenes get their sound clips. Without a loader (headless runs and tests) every clip
// is known only by its facts, exactly as AudioClip::Create makes it, so simulated runs stay
// reproducible to the line. The desktop run installs a loader that reads real sounds from
// files; a clip it cannot find still comes back as the facts-only clip, so a scene never
// loses a cue.
//
// Ownership: loaded clips are kept by the library until the loader is replaced, so a scene
// that is built again (the menu after every game) neither reads nor reports a file twice.
//
// Threads: main thread only.

#include <functional>
#include <string>

#include "platform/media/AudioClip.h"

namespace velmora {

class AudioClipLibrary {
public:
    // Finds the clip of a name, or returns null when it has none (having said why itself).
    using Loader = std::function<AudioClipRef(const std::string& name)>;

    // Makes loader the one every later Get asks and returns the one it replaces; an empty
    // loader means facts-only clips. Forgets every clip the old loader gave.
    static Loader SetLoader(Loader loader);
    static bool HasLoader();

    // The loaded clip of name when the loader has one, else AudioClip::Create(name, seconds)
    // (null, and logged, for bad facts). A loaded clip keeps its own length.
    static AudioClipRef Get(const std::string& name, double seconds);
};

}  // namespace velmora
