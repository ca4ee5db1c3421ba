#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A folder that cannot be made fails the running test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace velmora::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "velmora-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace velmora::testing
