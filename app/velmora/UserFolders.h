#pragma once
// Where the game keeps its persistent data and its settings: the XDG base directories (with
// their documented fall-backs under $HOME), unless the command line names other folders.

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct UserFolders {
    std::filesystem::path data;    // store, packages, analytics
    std::filesystem::path config;  // settings file
};

UserFolders ResolveUserFolders(const std::optional<std::string>& dataOverride,
                               const std::optional<std::string>& configOverride);

}  // namespace velmora
