#pragma once
// A list of listeners that a widget invokes (a button's taps, a slider's new value). Listeners
// may add or remove listeners while being invoked: an invocation calls the listeners that were
// present when it began.

#include <functional>
#include <utility>
#include <vector>

namespace velmora {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        std::vector<Listener> snapshot = listeners;
        for (const Listener& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};

}  // namespace velmora
