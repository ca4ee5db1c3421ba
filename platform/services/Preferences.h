#pragma once
// The static facade through which the game reads and writes its saved values. Every call goes
// to the installed PreferenceStore (see PreferenceStore.h for the contract: one namespace for
// integers and texts, missing integer 0, missing text ""). Until a store is installed the
// facade uses a fresh in-memory store, so tests and headless runs need no set-up; app/ installs
// the persistent store before the first scene loads, and Install(nullptr) before main returns
// so that it closes at a known point rather than among the static destructors.
//
// Threads: main thread only, like the store behind it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/PreferenceStore.h"

namespace velmora {

class Preferences {
public:
    Preferences() = delete;

    // Makes store the one that every later call uses and returns the store it replaces (the
    // default in-memory one if nothing was installed). A null store means a fresh in-memory
    // store. References obtained from Store() before the call refer to the returned store.
    static std::unique_ptr<PreferenceStore> Install(std::unique_ptr<PreferenceStore> store);
    // The installed store; valid until the next Install.
    static PreferenceStore& Store();

    static bool SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    static bool DeleteAll();
};

}  // namespace velmora
