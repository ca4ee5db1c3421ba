/*
 * Resolves the data and config folders of a run: an override is taken exactly as given, and
 * without one the folder is velmora under the matching XDG base directory.
 */
#include "app/velmora/UserFolders.h"

#include <cstdlib>

namespace velmora {
namespace {

std::filesystem::path BaseDirectory(const char* variable, const char* homeFallback) {
    // XDG base directories: a relative value is invalid and must be ignored.
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    // With HOME unset or empty, the system's temporary directory takes its place, so data could
    // land in /tmp/.local/share/velmora; temp_directory_path throws if it finds no directory.
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? home : std::filesystem::temp_directory_path();
    return base / homeFallback;
}

}  // namespace

UserFolders ResolveUserFolders(const std::optional<std::string>& dataOverride,
                               const std::optional<std::string>& configOverride) {
    UserFolders folders;
    folders.data = dataOverride ? std::filesystem::path(*dataOverride)
                                : BaseDirectory("XDG_DATA_HOME", ".local/share") / "velmora";
    folders.config = configOverride ? std::filesystem::path(*configOverride)
                                    : BaseDirectory("XDG_CONFIG_HOME", ".config") / "velmora";
    return folders;
}

}  // namespace velmora
