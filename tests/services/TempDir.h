#pragma once
// A fresh folder for one test, made with mkdtemp and removed with everything in it when the
// object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::services_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view name) const { return path / name; }

private:
    std::filesystem::path path;
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velmora::services_test
