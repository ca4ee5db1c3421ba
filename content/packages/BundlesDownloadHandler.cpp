#include "content/packages/BundlesDownloadHandler.h"

#include <cctype>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/Component.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ContentPackageLoader.h"
#include "platform/services/Downloader.h"
#include "platform/services/PackageManifest.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Loading this girl's package ends the start-up screen.
constexpr std::string_view firstGirlName = "Mirel";

// Girls with a package task past its first frame. Two tasks for one girl would share the
// package's part file, so a second one waits for the first; the guard lives in the task's
// frame, so a task stopped with its card lets go as well.
std::set<std::string, std::less<>>& BusyGirls() {
    static std::set<std::string, std::less<>> busy;
    return busy;
}

class BusyGuard {
public:
    explicit BusyGuard(std::string girl) : girl(std::move(girl)) { BusyGirls().insert(this->girl); }
    ~BusyGuard() { BusyGirls().erase(girl); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    std::string girl;
};

void ShowBar(bool visible) {
    if (const auto& show = PackageLoadingScreen::Current().ShowBar) show(visible);
}

void SetProgress(float progress) {
    if (const auto& set = PackageLoadingScreen::Current().SetProgress) set(progress);
}

// What a transfer came to; set by the task before it ends.
using Outcome = std::optional<Status>;

// What opening the stored package came to; set by the task before it ends.
using Loaded = std::optional<Result<std::shared_ptr<const ContentPackage>>>;

DownloadRequest MakeRequest(const std::string& address, const fs::path& file,
                            const PackageCheck& check) {
    DownloadRequest request;
    request.url = address;
    request.destination = file;
    request.expectedSize = check.size;
    request.expectedSha256 = check.sha256;
    // A body is stored only when it is a package whose every clip matches its manifest, so a
    // wrong or damaged transfer never becomes the file that every later start would load.
    const ContentPackageOpener* opener = BundlesDownloadHandler::Installed().opener;
    request.verify = [opener](const fs::path& part) {
        Result<std::shared_ptr<ContentPackage>> opened = opener->Open(part, HashCheck::Verify, {});
        return opened ? Status::Success() : Status(opened.Problem());
    };
    return request;
}

// One transfer: the first request, and the fallback request when the first has delivered no
// byte within the first-byte time.
Task DownloadTask(std::string address, fs::path file, PackageCheck check, Outcome* outcome) {
    Downloader& downloader = *BundlesDownloadHandler::Installed().downloader;
    const DownloadRequest request = MakeRequest(address, file, check);
    std::unique_ptr<Download> download = downloader.Start(request);
    float timer = BundlesDownloadHandler::tuning.firstByteSeconds;
    while (download->BytesReceived() == 0 && download->State() == DownloadState::Running) {
        co_await NextFrame();
        timer -= Time::DeltaTime();
        if (timer <= 0) break;
    }
    co_await NextFrame();
    if (timer <= 0 && download->BytesReceived() == 0 &&
        download->State() == DownloadState::Running) {
        // The first request is ended (and has let go of the part file) before the fallback
        // starts, so the two never write the same file.
        download->Cancel();
        download.reset();
        download = downloader.Start(request);
    }
    while (download->State() == DownloadState::Running) {
        SetProgress(download->Progress());
        co_await NextFrame();
    }
    // A small package may arrive within the first-byte wait: the bar still shows where it got.
    SetProgress(download->Progress());
    if (download->State() == DownloadState::Succeeded) {
        *outcome = Status::Success();
    } else {
        *outcome = Status::Failure(download->Error());
    }
}

// Transfers until one succeeds or the attempts are used up, pausing longer after each failure.
Task DownloadWithRetries(std::string address, fs::path file, PackageCheck check, Outcome* outcome) {
    float pause = BundlesDownloadHandler::tuning.firstPauseSeconds;
    for (int attempt = 1;; ++attempt) {
        Outcome one;
        co_await DownloadTask(address, file, check, &one);
        if (one->Ok() || attempt >= BundlesDownloadHandler::tuning.attempts) {
            *outcome = std::move(one);
            co_return;
        }
        Log::Error("Content package download failed, trying again");
        co_await WaitRealtime(pause);
        pause *= 2;
    }
}

Task LoadTask(fs::path file, Loaded* loaded) {
    auto loader = std::make_unique<ContentPackageLoader>(
        *BundlesDownloadHandler::Installed().opener, file, HashCheck::Skip);
    co_await NextFrame();
    while (!loader->Done()) {
        SetProgress(loader->Progress());
        co_await NextFrame();
    }
    if (loader->Result()) {
        loaded->emplace(Loaded::value_type::Success(loader->Result().Value()));
    } else {
        loaded->emplace(loader->Result().Problem());
    }
}

// A stored package that does not open is kept beside the package for a look, out of the way
// of the next download.
void MoveAside(const fs::path& file) {
    std::error_code error;
    fs::rename(file, fs::path(file.string() + ".bad"), error);
    if (error) fs::remove(file, error);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HasScheme(std::string_view text) {
    std::size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    for (char c : text.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

void BundlesDownloadHandler::Install(PackageServices installed) {
    services = std::move(installed);
}

std::string BundlesDownloadHandler::ContentServerAddress(std::string_view setting) {
    while (!setting.empty() && std::isspace(static_cast<unsigned char>(setting.front()))) {
        setting.remove_prefix(1);
    }
    while (!setting.empty() && std::isspace(static_cast<unsigned char>(setting.back()))) {
        setting.remove_suffix(1);
    }
    if (setting.empty()) return {};
    std::string address;
    if (HasScheme(setting)) {
        std::string scheme = Lower(setting.substr(0, setting.find("://")));
        if (scheme != "http" && scheme != "https" && scheme != "file") {
            Log::Error("Content server address has an unsupported scheme");
            return {};
        }
        address = scheme + std::string(setting.substr(setting.find("://")));
    } else {
        address = "https://" + std::string(setting);
    }
    while (address.ends_with('/') && !address.ends_with(":///") && !address.ends_with("://")) {
        address.pop_back();
    }
    if (!address.ends_with('/')) address += '/';
    return address;
}

void BundlesDownloadHandler::SetContentServer(std::string_view setting) {
    bucketName = ContentServerAddress(setting);
}

std::filesystem::path BundlesDownloadHandler::DemoPackagesFolder() {
    return InstallLayout::DemoPackagesFolder();
}

std::filesystem::path BundlesDownloadHandler::PackageFile(std::string_view girlName) {
    return services.persistentDataPath / std::string(girlName) / Lower(girlName);
}

bool BundlesDownloadHandler::IsSafePackagePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || HasScheme(path)) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        // Every segment a plain name: no "..", no backslash, no control character, no
        // query or fragment that would make the server answer something else.
        if (!PackageManifest::IsPlainName(segment)) return false;
        if (segment.find_first_of("?#%") != std::string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

void BundlesDownloadHandler::LoadDataAsync(Component* owner, std::string_view girlName,
                                           std::string_view bundleDownloadUrl) {
    LoadDataAsync(owner, girlName, bundleDownloadUrl, PackageCheck{});
}

void BundlesDownloadHandler::LoadDataAsync(Component* owner, std::string_view girlName,
                                           std::string_view bundleDownloadUrl, PackageCheck check) {
    if (bundleDownloadUrl.empty()) return;
    if (owner == nullptr) {
        Log::Error("Content package requested without an owner");
        return;
    }
    if (!PackageManifest::IsPlainName(girlName)) {
        Log::Error("Girl name cannot name a package folder");
        return;
    }
    // The episodes write their paths from the server's root ("/Mirel/mirel") and bucketName
    // ends with "/", so one leading "/" is dropped rather than doubled.
    std::string_view packagePath = bundleDownloadUrl;
    if (packagePath.starts_with('/')) packagePath.remove_prefix(1);
    if (!IsSafePackagePath(packagePath)) {
        Log::Error("Package path is not a plain path on the content server");
        return;
    }
    if (bucketName.empty()) {
        Log::Error("Content server address is not set");
        return;
    }
    if (services.downloader == nullptr || services.opener == nullptr ||
        services.persistentDataPath.empty()) {
        Log::Error("Content package services are not installed");
        return;
    }
    const fs::path folder = services.persistentDataPath / std::string(girlName);
    std::error_code error;
    if (!fs::is_directory(folder, error)) fs::create_directories(folder, error);
    if (error) {
        // Not the end of it: a package already stored there still loads, and one that is not
        // fails its download, which the start-up screen tells the player (instead of waiting
        // for a package nobody fetches).
        Log::Error("Package folder cannot be created");
    }
    const fs::path file = PackageFile(girlName);
    caches.try_emplace(std::string(girlName), false);
    owner->StartCoroutine(PackageTask(std::string(girlName), bucketName + std::string(packagePath),
                                      file, std::move(check)));
}

Task BundlesDownloadHandler::PackageTask(std::string girlName, std::string address,
                                         std::filesystem::path file, PackageCheck check) {
    co_await NextFrame();
    co_await WaitWhile([&girlName] { return BusyGirls().contains(girlName); });
    BusyGuard busy(girlName);

    CachedVideos::Clips clips;
    if (!caches[girlName]) {
        ShowBar(true);
        std::shared_ptr<const ContentPackage> package;
        while (!package) {
            std::string failure;
            // Two rounds: a stored file that does not open is moved aside and fetched again.
            for (int round = 0; round < 2 && !package; ++round) {
                std::error_code error;
                if (!fs::exists(file, error)) {
                    Outcome fetched;
                    co_await DownloadWithRetries(address, file, check, &fetched);
                    if (!fetched->Ok()) {
                        Log::Error("Content package could not be downloaded");
                        failure = fetched->Error();
                        break;
                    }
                }
                Loaded loaded;
                co_await LoadTask(file, &loaded);
                if (loaded->Ok()) {
                    package = std::move(*loaded).Value();
                } else {
                    Log::Error("Content package could not be opened");
                    failure = loaded->Error();
                    MoveAside(file);
                }
            }
            if (package) break;
            // Nothing more to try on our own: the player decides when to try again.
            auto retry = std::make_shared<bool>(false);
            if (const auto& show = PackageLoadingScreen::Current().ShowFailure) {
                show(girlName, failure, [retry] { *retry = true; });
            }
            // The condition holds a plain pointer: the flag lives while this frame waits, and
            // a shared_ptr copied into a temporary of a co_await is released twice by GCC.
            const bool* retryAsked = retry.get();
            co_await WaitUntil([retryAsked] { return *retryAsked; });
            ShowBar(true);
        }
        clips = CachedVideos::ClipsOf(package);
    }
    if (!caches[girlName]) {
        CachedVideos::GiveClips(girlName, std::move(clips));
        caches[girlName] = true;
    }
    if (girlName == firstGirlName) CachedVideos::LoadingComplete();
}

void BundlesDownloadHandler::Clear() {
    caches.clear();
    bucketName.clear();
    services = {};
    tuning = {};
}

}  // namespace velmora
