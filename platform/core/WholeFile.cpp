#include "platform/core/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora {

Result<std::string> ReadWholeFile(const std::string& path, const std::string& shownAs) {
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return Result<std::string>::FailureAt(shownAs, "cannot be read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::FailureAt(shownAs, "cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Result<std::string>::FailureAt(shownAs, "read failed");
    return Result<std::string>::Success(std::move(content).str());
}

}  // namespace velmora
