#include "app/velmora/GameServices.h"

#include <filesystem>
#include <system_error>

#include "content/SaveManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "platform/core/Log.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/JsonLinesAnalytics.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/StandInAdService.h"
#include "platform/media/AudioSource.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Preferences.h"
#include "shell/AdManager.h"
#include "shell/DebugLogger.h"
#include "shell/PlayerMessageWindow.h"

namespace velmora {

struct GameServices::Packages {
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
};

GameSettings GameServices::DefaultSettings() {
    GameSettings defaults;
    // The demo packages made at setup, so that a fresh clone plays without a network.
    defaults.contentServer =
        "file://" + BundlesDownloadHandler::DemoPackagesFolder().string() + "/";
    defaults.adGameId = "4021771";
    return defaults;
}

namespace {

// A content server of an earlier version's settings file: the demo packages of the clone that
// wrote it, pinned as an absolute path. Once that folder is gone the setting only breaks the
// start, so today's default takes its place.
bool IsStaleDemoFolder(const std::string& server) {
    const std::string scheme = "file://";
    if (!server.starts_with(scheme) || !server.ends_with("/build/demo-packages/")) return false;
    std::error_code error;
    return !std::filesystem::is_directory(server.substr(scheme.size()), error);
}

// Saves that cannot be written, found at start or at any save: the player reads it in the
// window and plays on without saving (what was not stored is kept and tried again at every
// save) or quits; Retry, for when space has been made or the other program is done, is
// offered while there is a file to store into.
void TellSavesFailed(SqlitePreferenceStore::WriteProblem problem, bool canRetry) {
    PlayerMessageRequest request;
    request.key = "saves";
    request.message = problem == SqlitePreferenceStore::WriteProblem::NoSpace
                          ? PlayerMessage::NoSpaceLeft
                          : PlayerMessage::SavesNotWritable;
    if (canRetry) request.buttons.push_back(MessageButton::Retry);
    request.buttons.push_back(MessageButton::PlayWithoutSaving);
    request.buttons.push_back(MessageButton::Quit);
    request.chosen = [](MessageButton button) {
        if (button != MessageButton::Retry) return;
        if (auto* store = dynamic_cast<SqlitePreferenceStore*>(&Preferences::Store())) {
            store->Flush();  // a failure tells the player again
        }
    };
    PlayerMessageWindow::Show(std::move(request));
}

}  // namespace

GameServices::GameServices(const UserFolders& folders, bool developerFlag, bool inWindow,
                           std::ostream& out)
    : packages(std::make_unique<Packages>()) {
    if (auto opened = LogFile::Open(folders.data / logFileName); opened.Ok()) {
        log = std::move(opened).Value();
    } else {
        out << "velmora: " << opened.Error() << "\n";
    }
    SettingsResult loaded = LoadSettings(folders.config / "settings.json", DefaultSettings());
    for (const Failure& problem : loaded.errors) out << "velmora: " << problem.Text() << "\n";
    current = loaded.settings;
    if (IsStaleDemoFolder(current.contentServer)) {
        out << "velmora: the content server " << current.contentServer
            << " of the settings file no longer exists; the demo packages of this copy are used\n";
        current.contentServer = DefaultSettings().contentServer;
    }
    if (developerFlag) current.developer = true;
    // Where the packages come from is worked out at each start; the log says which it was.
    Log::Info("Content server: " + current.contentServer);

    auto opened = SqlitePreferenceStore::Open(folders.data / "store.sqlite");
    if (!opened.store) {
        out << "velmora: the saved values could not be opened: " << opened.store.Error() << "\n";
        if (!inWindow) {
            fatal = "the saved values could not be opened: " + opened.store.Error();
            return;
        }
        // An in-memory store stands in; nothing of the file is touched.
        Preferences::Install(nullptr);
        TellSavesFailed(SqlitePreferenceStore::WriteProblem::ReadOnly, false);
    }
    if (!opened.movedAside.empty()) {
        out << "velmora: the saved values were damaged; they were moved to "
            << opened.movedAside.string() << " and the game starts afresh\n";
        if (inWindow) {
            PlayerMessageRequest request;
            request.message = PlayerMessage::SavesMovedAside;
            request.path = opened.movedAside.string();
            request.buttons = {MessageButton::Continue};
            PlayerMessageWindow::Show(std::move(request));
        }
    }
    if (opened.store) {
        SqlitePreferenceStore::WriteProblem problem{};
        if (!opened.store.Value()->CanWrite(&problem)) {
            out << "velmora: the saved values in " << opened.store.Value()->File().string()
                << " cannot be written now; what the game saves is kept until they can\n";
            if (inWindow) TellSavesFailed(problem, true);
        }
        if (inWindow) {
            opened.store.Value()->SetFailureHandler(
                [](SqlitePreferenceStore::WriteProblem problem) {
                    TellSavesFailed(problem, true);
                });
        }
        Preferences::Install(std::move(opened.store).Value());
    }
    SaveManager::configuredFrameRate = current.targetFrameRate;
    AudioSource::SetGroupVolume(AudioGroup::Music, static_cast<float>(current.musicVolume) / 100);
    AudioSource::SetGroupVolume(AudioGroup::Effects,
                                static_cast<float>(current.effectsVolume) / 100);

    BundlesDownloadHandler::Install({&packages->downloader, &packages->opener, folders.data});
    BundlesDownloadHandler::SetContentServer(current.contentServer);

    DeveloperTools::enabled = current.developer;
    AdManager::configuredGameID = current.adGameId;
    AdService::Install(std::make_unique<StandInAdService>(current.adStandIn));
    AnalyticsService::Install(std::make_unique<JsonLinesAnalytics>(
        folders.data / JsonLinesAnalytics::fileName, current.analytics));
}

GameServices::~GameServices() {
    // The messages' choices reach into the store; none may outlive it.
    PlayerMessageWindow::Reset();
    AnalyticsService::Install(nullptr);
    AdService::Install(nullptr);
    BundlesDownloadHandler::Clear();
    Preferences::Install(nullptr);
}

}  // namespace velmora
