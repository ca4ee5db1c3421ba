#include "platform/media/VideoEvent.h"

#include <algorithm>

namespace velmora {

VideoEvent::ListenerId VideoEvent::Add(Handler handler) {
    ListenerId id = nextId++;
    handlers.emplace_back(id, std::move(handler));
    return id;
}

void VideoEvent::Remove(ListenerId id) {
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

void VideoEvent::Invoke(VideoPlayer& player) {
    // A handler may add or remove handlers (itself included); it works on a copy and skips
    // the ones removed meanwhile.
    auto snapshot = handlers;
    for (auto& [id, handler] : snapshot) {
        bool present = std::any_of(handlers.begin(), handlers.end(),
                                   [key = id](const auto& entry) { return entry.first == key; });
        if (present && handler) handler(player);
    }
}

}  // namespace velmora
