#pragma once
// Where the game's data/ folder is found at run time. By default it is the installed game's
// (see InstallLayout) or else the data/ folder of the source tree the program was built from,
// so a fresh build runs from its checkout; a test with its own tables points the root
// elsewhere with SetDataRoot.
// Main thread only.

#include <string>
#include <string_view>

namespace velmora {

// The full path of a file below the data root, for example DataPath("lang/en.json").
// relative must not be absolute.
std::string DataPath(std::string_view relative);

// Replaces the data root for every later DataPath call; an empty root restores the default.
void SetDataRoot(std::string root);

const std::string& DataRoot();

}  // namespace velmora
