#include "platform/core/DataPath.h"

#include <cassert>
#include <filesystem>
#include <utility>

namespace velmora {
namespace {

std::string& root() {
    static std::string instance = VELMORA_SOURCE_DIR "/data";
    return instance;
}

}  // namespace

std::string DataPath(std::string_view relative) {
    assert(!std::filesystem::path(relative).is_absolute() &&
           "DataPath takes a path below the data root");
    return (std::filesystem::path(root()) / relative).string();
}

void SetDataRoot(std::string newRoot) {
    root() = newRoot.empty() ? std::string(VELMORA_SOURCE_DIR "/data") : std::move(newRoot);
}

const std::string& DataRoot() { return root(); }

}  // namespace velmora
