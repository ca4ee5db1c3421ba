#pragma once
// One notification of a video player (prepared, started, end reached, error): a list of
// handlers, called in the order they were added.
//
// Threads: main thread only.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace velmora {

class VideoPlayer;

// A list of handlers for one notification of a player.
class VideoEvent {
public:
    using Handler = std::function<void(VideoPlayer&)>;
    using ListenerId = std::size_t;

    ListenerId Add(Handler handler);
    void Remove(ListenerId id);
    void Clear() { handlers.clear(); }
    // Calls the handlers present when it starts; one removed meanwhile is skipped.
    void Invoke(VideoPlayer& player);

private:
    std::vector<std::pair<ListenerId, Handler>> handlers;
    ListenerId nextId = 1;
};

}  // namespace velmora
