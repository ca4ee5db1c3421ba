#pragma once
// Fetches each girl's content package from the content server once, keeps it as a file in the
// persistent data folder and loads its clips into CachedVideos; loading the first girl's
// package is what ends the start-up screen. A static class: its state lives for the whole run
// and survives scene changes.
//
// A package moves through: not requested, requested (caches entry false), file present, loaded
// (entry true, clips cached). The file is <data folder>/<girlName>/<girlName in lower case>.
//
// What this adds to the plain fetch-and-load, because a package comes from a network and a
// disk the game does not control:
// - A transfer is stored only when it is complete and right: the platform downloader writes a
//   part file, checks the size and SHA-256 when the episode gives them and that the archive
//   opens with every clip matching its manifest, and only then renames it into place. A
//   mapped package is therefore only ever replaced, never changed under a reader.
// - A failed transfer is retried a few times with growing pauses; then the start-up screen
//   shows why and offers to try again (PackageLoadingScreen::ShowFailure).
// - A request with no byte after three seconds of frame time is cancelled before the fallback
//   request for the same address starts.
// - A stored file that no longer opens is moved aside ("<file>.bad") and downloaded again.
//
// Threads: main thread only; transfers and opens run inside the platform and are polled once
// per frame.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ProcessState.h"
#include "platform/core/Task.h"

namespace velmora {

class Component;
class ContentPackageOpener;
class Downloader;

// What the episode data knows of a package, checked on every download when given.
struct PackageCheck {
    std::optional<std::uint64_t> size;
    std::string sha256;  // 64 hex digits; empty: not checked
};

// The platform services behind the package tasks; app/ installs the desktop ones, tests fakes.
// Both must outlive every task. Without them a request logs an error and loads nothing.
struct PackageServices {
    Downloader* downloader = nullptr;
    const ContentPackageOpener* opener = nullptr;
    std::filesystem::path persistentDataPath;
};

// How long and how often the package tasks try; tests shorten them.
struct PackageTuning {
    float firstByteSeconds = 3;   // frame time before the fallback request
    int attempts = 3;             // transfers per try before the failure is shown
    float firstPauseSeconds = 1;  // real time after the first failed transfer; doubles
};

class BundlesDownloadHandler {
public:
    BundlesDownloadHandler() = delete;

    static void Install(PackageServices services);
    static const PackageServices& Installed() { return services; }

    static inline ProcessWide<PackageTuning, Lifetime::Process> tuning;

    // True once the girl's package has been loaded in this run; an entry is added with false
    // when a load is first requested.
    static inline ProcessWide<std::map<std::string, bool, std::less<>>, Lifetime::Process> caches;
    // The content server's address followed by "/"; see SetContentServer.
    static inline ProcessWide<std::string, Lifetime::Process> bucketName;

    // Sets bucketName from the content-server setting: an address without a scheme gets
    // https://; http://, https:// and file:// are kept; any other scheme is refused (logged,
    // bucketName becomes empty). Exactly one "/" ends the result.
    static void SetContentServer(std::string_view setting);
    static std::string ContentServerAddress(std::string_view setting);
    // The file:// folder of demo packages that setup makes with velmora-demo-content.
    static std::filesystem::path DemoPackagesFolder();

    // Starts the package task of girlName on owner's frame loop, for the address bucketName
    // followed by bundleDownloadUrl without its leading "/". An empty bundleDownloadUrl does
    // nothing. A girl name that is not a plain file name, or a package path that climbs
    // out of the server's folder ("..", "\\", a scheme, an absolute path), is refused with a
    // logged error.
    static void LoadDataAsync(Component* owner, std::string_view girlName,
                              std::string_view bundleDownloadUrl);
    static void LoadDataAsync(Component* owner, std::string_view girlName,
                              std::string_view bundleDownloadUrl, PackageCheck check);

    // <data folder>/<girlName>/<girlName in lower case>.
    static std::filesystem::path PackageFile(std::string_view girlName);
    // Whether a package path (without a leading "/") may be appended to the server address:
    // plain segments separated by "/", no "..", no scheme, query or escape.
    static bool IsSafePackagePath(std::string_view bundleDownloadUrl);

    // Forgets every request and the installed services; for tests, which share one process.
    static void Clear();

private:
    static Task PackageTask(std::string girlName, std::string address, std::filesystem::path file,
                            PackageCheck check);

    static inline ProcessWide<PackageServices, Lifetime::Process> services;
};

}  // namespace velmora
