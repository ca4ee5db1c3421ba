/*
 * Gives a test a private folder on disk for as long as the object lives, with two helpers that
 * read and write whole files as raw bytes.
 */
#include "services/TempDir.h"

#include <stdlib.h>

#include <cassert>
#include <fstream>
#include <iterator>
#include <system_error>

namespace velmora::services_test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so pattern must be a writable buffer; made
    // points into it.
    const char* made = mkdtemp(pattern.data());
    assert(made && "mkdtemp must be able to make a folder in the temporary directory");
    path = made ? std::filesystem::path(made) : std::filesystem::path();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The path is empty when no folder was made. The error_code overload reports a failed removal
    // there instead of throwing from a destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace velmora::services_test
