#include "platform/core/ProcessState.h"

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

struct Entry {
    void* state;
    Lifetime lifetime;
    ProcessState::ResetFunction reset;
};

// Made on the first registration, which may come from any file's static initialisation, and
// never destroyed: a piece of state destroyed at exit still finds it to leave.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

}  // namespace

void ProcessState::Register(void* state, Lifetime lifetime, ResetFunction reset) {
    Entries().push_back({state, lifetime, reset});
}

void ProcessState::Unregister(void* state) {
    std::vector<Entry>& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [state](const Entry& e) { return e.state == state; }),
                  entries.end());
}

std::size_t ProcessState::Count(Lifetime lifetime) {
    const std::vector<Entry>& entries = Entries();
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [lifetime](const Entry& e) { return e.lifetime == lifetime; }));
}

void ProcessState::ResetUpTo(Lifetime widest) {
    // In the order of registration, on the live list: a reset that let go of a piece of state
    // (and so unregistered it) leaves no stale entry behind to be called.
    std::vector<Entry>& entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].lifetime <= widest) entries[i].reset(entries[i].state);
    }
}

void ProcessState::ResetScene() {
    ResetUpTo(Lifetime::Scene);
}

void ProcessState::ResetRun() {
    ResetUpTo(Lifetime::Run);
}

void ProcessState::ResetAll() {
    ResetUpTo(Lifetime::Process);
}

}  // namespace velmora
