#include "platform/media/AudioClipLibrary.h"

#include <map>
#include <utility>

namespace velmora {

namespace {

struct LibraryState {
    AudioClipLibrary::Loader loader;
    // Each name asked so far and what the loader gave for it; null remembers a miss, so the
    // loader reports it only once.
    std::map<std::string, AudioClipRef, std::less<>> loaded;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace

AudioClipLibrary::Loader AudioClipLibrary::SetLoader(Loader loader) {
    LibraryState& state = State();
    state.loaded.clear();
    return std::exchange(state.loader, std::move(loader));
}

bool AudioClipLibrary::HasLoader() {
    return static_cast<bool>(State().loader);
}

AudioClipRef AudioClipLibrary::Get(const std::string& name, double seconds) {
    LibraryState& state = State();
    if (!state.loader) return AudioClip::Create(name, seconds);
    auto found = state.loaded.find(name);
    if (found == state.loaded.end()) {
        found = state.loaded.emplace(name, state.loader(name)).first;
    }
    if (found->second) return found->second;
    return AudioClip::Create(name, seconds);
}

}  // namespace velmora
