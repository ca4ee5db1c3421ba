#include "content/packages/PackageFailure.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace velmora {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool ContainsAny(const std::string& text, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view part) { return text.find(part) != std::string::npos; });
}

}  // namespace

PackageFailureKind ClassifyPackageFailure(std::string_view error) {
    const std::string text = Lower(error);
    // strerror(ENOSPC) and strerror(EDQUOT), as the writer and the renames report them.
    if (ContainsAny(text, {"no space left", "disk quota exceeded", "file too large"})) {
        return PackageFailureKind::NoSpaceLeft;
    }
    // The part file or the package's folder cannot be made: a read-only or foreign folder.
    if (ContainsAny(text, {"read-only file system", "permission denied", ".part: cannot create"})) {
        return PackageFailureKind::CannotStore;
    }
    // What curl says when the server is not there, does not answer, or answers with an error
    // status; a file:// server folder that is missing reads the same to the player.
    if (ContainsAny(text, {"http status",
                           "couldn't connect",
                           "could not connect",
                           "failed to connect",
                           "could not resolve",
                           "couldn't resolve",
                           "timed out",
                           "timeout",
                           "stalled",
                           "connection",
                           "network",
                           "the transfer failed",
                           "failure when receiving",
                           "recv failure",
                           "send failure",
                           "ssl",
                           "couldn't read a file:// file",
                           "couldn't open file",
                           "empty reply",
                           "too many redirects"})) {
        return PackageFailureKind::NoConnection;
    }
    return PackageFailureKind::ContentDamaged;
}

}  // namespace velmora
