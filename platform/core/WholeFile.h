#pragma once
// Reading a file whole, as every data reader does before it parses it: the one place that says
// how a file that cannot be opened or read fails ("<name>: cannot be read", "<name>: read
// failed"), placed at the name the reader's own messages use.

#include <string>

#include "platform/core/Result.h"

namespace velmora {

// The bytes of the file at path; a failure is placed at shownAs (the path itself, or a data
// file's path relative to the data folder).
Result<std::string> ReadWholeFile(const std::string& path, const std::string& shownAs);
inline Result<std::string> ReadWholeFile(const std::string& path) {
    return ReadWholeFile(path, path);
}

}  // namespace velmora
