/*
 * Joins relative paths onto one process-wide root, which starts as the installed data folder on
 * first use and stays until SetDataRoot replaces it.
 */
#include "platform/core/DataPath.h"

#include <cassert>
#include <filesystem>
#include <utility>

#include "platform/core/InstallLayout.h"

namespace velmora {
namespace {

std::string& root() {
    static std::string instance = InstallLayout::DataFolder().string();
    return instance;
}

}  // namespace

std::string DataPath(std::string_view relative) {
    assert(!std::filesystem::path(relative).is_absolute() &&
           "DataPath takes a path below the data root");
    return (std::filesystem::path(root()) / relative).string();
}

void SetDataRoot(std::string newRoot) {
    root() = newRoot.empty() ? InstallLayout::DataFolder().string() : std::move(newRoot);
}

// The reference is to the live root, so it reads the new value after a later SetDataRoot.
const std::string& DataRoot() {
    return root();
}

}  // namespace velmora
