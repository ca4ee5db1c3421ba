#pragma once
// Helpers shared by the localization tests: the shipped tables as JSON, and temporary table
// files that a test can break on purpose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/DataPath.h"

namespace velmora::testing_localization {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline nlohmann::json ShippedTable(const char* file) {
    return nlohmann::json::parse(ReadText(std::string(VELMORA_SOURCE_DIR "/data/") + file));
}

// A folder of its own under the test temp dir, removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) / ("velmora_localization_" + name)) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Path() const { return path.string(); }

private:
    std::filesystem::path path;
};

// Restores the default data root however the test ends.
class DataRootGuard {
public:
    explicit DataRootGuard(std::string root) { SetDataRoot(std::move(root)); }
    ~DataRootGuard() { SetDataRoot(""); }
    DataRootGuard(const DataRootGuard&) = delete;
    DataRootGuard& operator=(const DataRootGuard&) = delete;
};

}  // namespace velmora::testing_localization
