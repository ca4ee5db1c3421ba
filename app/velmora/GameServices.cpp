#include "app/velmora/GameServices.h"

#include "content/SaveManager.h"
#include "platform/desktop/JsonLinesAnalytics.h"
#include "platform/headless/StandInAdService.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "shell/AdManager.h"
#include "shell/DebugLogger.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/media/AudioSource.h"
#include "platform/services/Preferences.h"

namespace velmora {

struct GameServices::Packages {
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
};

GameSettings GameServices::DefaultSettings() {
    GameSettings defaults;
    // The demo packages made at setup, so that a fresh clone plays without a network.
    defaults.contentServer = "file://" + BundlesDownloadHandler::DemoPackagesFolder().string() + "/";
    defaults.adGameId = "4021771";
    return defaults;
}

GameServices::GameServices(const UserFolders& folders, bool developerFlag, std::ostream& out)
    : packages(std::make_unique<Packages>()) {
    std::string logError;
    log = LogFile::Open(folders.data / logFileName, logError);
    if (!log) out << "velmora: " << logError << "\n";
    SettingsResult loaded = LoadSettings(folders.config / "settings.json", DefaultSettings());
    for (const std::string& line : loaded.errors) out << "velmora: " << line << "\n";
    current = loaded.settings;
    if (developerFlag) current.developer = true;

    auto opened = SqlitePreferenceStore::Open(folders.data / "store.sqlite");
    if (!opened.store) {
        fatal = "the saved values could not be opened: " + opened.error;
        return;
    }
    if (!opened.movedAside.empty()) {
        out << "velmora: the saved values were damaged; they were moved to "
            << opened.movedAside.string() << " and the game starts afresh\n";
    }
    Preferences::Install(std::move(opened.store));
    SaveManager::configuredFrameRate = current.targetFrameRate;
    AudioSource::SetGroupVolume(AudioGroup::Music, static_cast<float>(current.musicVolume) / 100);
    AudioSource::SetGroupVolume(AudioGroup::Effects, static_cast<float>(current.effectsVolume) / 100);

    BundlesDownloadHandler::Install({&packages->downloader, &packages->opener, folders.data});
    BundlesDownloadHandler::SetContentServer(current.contentServer);

    DeveloperTools::enabled = current.developer;
    AdManager::configuredGameID = current.adGameId;
    AdService::Install(std::make_unique<StandInAdService>(current.adStandIn));
    AnalyticsService::Install(std::make_unique<JsonLinesAnalytics>(
        folders.data / JsonLinesAnalytics::fileName, current.analytics));
}

GameServices::~GameServices() {
    AnalyticsService::Install(nullptr);
    AdService::Install(nullptr);
    BundlesDownloadHandler::Clear();
    Preferences::Install(nullptr);
}

}  // namespace velmora
