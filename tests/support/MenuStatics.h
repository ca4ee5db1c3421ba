#pragma once
// The menu's and the packages' process-wide state (installed screens, package tasks, cached
// clips, the components' callouts, the chosen episode and level, the time scale) put back as a
// fresh process has it, so that one test's menu never leaks into the next.

#include "content/EpisodeData.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/AboutGirlManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/Time.h"

namespace velmora::testing {

inline void ResetMenuStatics() {
    PackageLoadingScreen::Install({});
    BundlesDownloadHandler::Clear();
    CachedVideos::Clear();
    LocalizationManager::callouts = {};
    AboutGirlManager::callouts = {};
    LevelsWindowManager::callouts = {};
    LevelElement::callouts = {};
    LevelElement::currLevel.reset();
    UserGuide::callouts = {};
    SnapScrolling::callouts = {};
    UIMenuManager::imgList.clear();
    UIMenuManager::textList.clear();
    EpisodeData::selectedData.reset();
    Time::SetTimeScale(1);
}

}  // namespace velmora::testing
