#pragma once
// What a package failure means to the player, read from the failure's text: the transfer could
// not reach the server, the disk is full, the data folder cannot be written, or what arrived
// (or was stored) is not a sound package. The start-up screen shows the player one sentence for
// each; the text itself, with its addresses and paths, goes to the log only.

#include <string_view>

namespace velmora {

enum class PackageFailureKind { NoConnection, NoSpaceLeft, ContentDamaged, CannotStore };

PackageFailureKind ClassifyPackageFailure(std::string_view error);

}  // namespace velmora
