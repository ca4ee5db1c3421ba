#pragma once
// Where the game's read-only files are found at run time. An installed game keeps them in
// <prefix>/share/velmora beside its executable in <prefix>/bin (a .deb's /usr, a
// `cmake --install` prefix, or a package unpacked anywhere), and finds them from where its
// executable is, never from where it was built. A program run from its build folder finds
// them in the checkout it was built from: data/ and the placeholder content setup makes in
// build/. Main thread only.

#include <filesystem>
#include <optional>
#include <string_view>

namespace velmora {

class InstallLayout {
public:
    // The folder of the installed game's read-only files, or nothing when the program does
    // not run from an installed tree.
    static const std::optional<std::filesystem::path>& InstalledShareFolder();

    // The share folder of an executable at exe: <exe's folder>/../share/velmora when that holds
    // the game's data/ folder, otherwise nothing.
    static std::optional<std::filesystem::path> ShareFolderBeside(const std::filesystem::path& exe);

    // The game's data tables (data/ of the checkout, or share/velmora/data).
    static std::filesystem::path DataFolder();
    // The placeholder episode packages and sounds (build/demo-packages and build/demo-sounds of
    // the checkout, or share/velmora/demo-packages and share/velmora/demo-sounds).
    static std::filesystem::path DemoPackagesFolder();
    static std::filesystem::path DemoSoundsFolder();

private:
    static std::filesystem::path Folder(std::string_view installed, std::string_view inCheckout);
};

}  // namespace velmora
