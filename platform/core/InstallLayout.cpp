/*
 * Chooses between an installed share folder, found from the running executable's path, and the
 * source checkout compiled in as VELMORA_SOURCE_DIR. The public folder methods all go through
 * Folder, which makes that choice.
 */
#include "platform/core/InstallLayout.h"

#include <system_error>

namespace velmora {

namespace fs = std::filesystem;

std::optional<fs::path> InstallLayout::ShareFolderBeside(const fs::path& exe) {
    // The first parent_path drops the file name and the second drops its folder: /opt/game/bin/app
    // gives /opt/game/share/velmora.
    const fs::path share = exe.parent_path().parent_path() / "share" / "velmora";
    std::error_code ec;
    if (fs::is_directory(share / "data", ec)) return share;
    return std::nullopt;
}

const std::optional<fs::path>& InstallLayout::InstalledShareFolder() {
    // Looked up once, on first use; a result of nothing is kept as well.
    static const std::optional<fs::path> folder = []() -> std::optional<fs::path> {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::nullopt;
        return ShareFolderBeside(exe);
    }();
    return folder;
}

fs::path InstallLayout::Folder(std::string_view installed, std::string_view inCheckout) {
    if (const auto& share = InstalledShareFolder()) return *share / installed;
    return fs::path(VELMORA_SOURCE_DIR) / inCheckout;
}

fs::path InstallLayout::DataFolder() {
    return Folder("data", "data");
}
fs::path InstallLayout::DemoPackagesFolder() {
    return Folder("demo-packages", "build/demo-packages");
}
fs::path InstallLayout::DemoSoundsFolder() {
    return Folder("demo-sounds", "build/demo-sounds");
}

}  // namespace velmora
