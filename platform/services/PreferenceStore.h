#pragma once
// The preference store: the persistent map from text keys to integer or text values in which
// the game keeps all of its progress. The game reaches it through the Preferences facade;
// backends implement this interface (MemoryPreferenceStore for tests and headless runs,
// SqlitePreferenceStore on the desktop).
//
// One namespace for both kinds of value: a key holds either an integer or a text. Writing
// either kind under a key replaces whatever the key held before, of either kind. Reading a key
// as the other kind yields the same value as a missing key: GetInt of a text reads 0 and
// GetString of an integer reads "" (so the text "12" never reads as the integer 12). HasKey is
// true for a key of either kind. Every key is valid, the empty key included; keys and texts
// are compared and stored byte for byte (UTF-8 in practice).
//
// Threads: every call is made on the main thread. Nothing is locked.
//
// Durability: for a persistent backend a write is durable when the call returns true (a crash
// right after it does not lose the value). A write that cannot be stored now returns false and
// is logged by the backend; the SQLite store keeps such a value in memory, reads it back and
// stores it as soon as it can (see SqlitePreferenceStore.h), so nothing the game saved is
// dropped while the process lives.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // Stores value under key, replacing an integer or a text held there. True when stored.
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    // The integer under key; 0 when the key is missing or holds a text.
    virtual std::int32_t GetInt(std::string_view key) const = 0;

    // Stores value under key, replacing an integer or a text held there. True when stored.
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // The text under key; "" when the key is missing or holds an integer.
    virtual std::string GetString(std::string_view key) const = 0;

    // Whether key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;

    // Removes every key. True when done; on failure every key is kept.
    virtual bool DeleteAll() = 0;

protected:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = default;
    PreferenceStore& operator=(const PreferenceStore&) = default;
};

}  // namespace velmora
