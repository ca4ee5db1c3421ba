#include "platform/services/Preferences.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

namespace velmora {
namespace {

std::unique_ptr<PreferenceStore>& installed() {
    // Statics die in the reverse order of their making. Touching the log first makes it outlive
    // the store, which may log while it closes at exit.
    static std::unique_ptr<PreferenceStore> store = [] {
        Log::Echo();
        return std::unique_ptr<PreferenceStore>();
    }();
    return store;
}

}  // namespace

std::unique_ptr<PreferenceStore> Preferences::Install(std::unique_ptr<PreferenceStore> store) {
    // Store() first, so that replacing the default hands back the in-memory store in use.
    Store();
    return std::exchange(installed(), std::move(store));
}

PreferenceStore& Preferences::Store() {
    std::unique_ptr<PreferenceStore>& store = installed();
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    return *store;
}

bool Preferences::SetInt(std::string_view key, std::int32_t value) {
    return Store().SetInt(key, value);
}

std::int32_t Preferences::GetInt(std::string_view key) {
    return Store().GetInt(key);
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return Store().SetString(key, value);
}

std::string Preferences::GetString(std::string_view key) {
    return Store().GetString(key);
}

bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

bool Preferences::DeleteAll() {
    return Store().DeleteAll();
}

}  // namespace velmora
