#pragma once
// The menu scene from data/scenes/menu.json on a fresh engine, as a launch starts it: each
// girl's package served from a folder (Mirel's holds the menu's clips; clips are bytes with
// their video facts stated, which the simulated player plays by), downloaded into a data
// folder of the test's own, and taps sent through scripted input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "shell/MenuScene.h"
#include "shell/SceneRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace velmora::testing {

class MenuSceneFixture : public EngineTest {
protected:
    static constexpr int menuSceneIndex = 0;

    void SetUp() override {
        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        ProcessState::ResetAll();
        SceneRegistry::InstallCallouts();
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        BundlesDownloadHandler::tuning = {5.0f, 2, 0.05f};
        engine.RegisterScene(menuSceneIndex, [] { ASSERT_TRUE(MenuScene::Build()); });
    }

    void TearDown() override {
        input.reset();
        EngineTest::TearDown();
        ProcessState::ResetAll();
        Preferences::Install(std::move(saved));
    }

    void ServePackages() {
        auto clip = [this](const std::string& name) {
            const std::filesystem::path file = clips.Path() / (name + ".mp4");
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << std::string(2048, name.back());
            return PackageWriterClip{name, file, 300, 30.0, 10.0};
        };
        for (const char* girl : {"Mirel", "Zanne", "Sorel"}) {
            std::vector<PackageWriterClip> list;
            if (std::string(girl) == "Mirel") {
                for (const char* name : {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"}) {
                    list.push_back(clip(name));
                }
            } else {
                list.push_back(clip(std::string(girl) + "_idle"));
            }
            std::string lower(girl);
            lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
            std::filesystem::create_directories(served.Path() / girl);
            Result<PackageManifest> written =
                PackageWriter::Write(served.Path() / girl / lower, list);
            ASSERT_TRUE(written) << written.Error();
        }
        BundlesDownloadHandler::SetContentServer("file://" + served.Path().string());
    }

    // Loads the menu and runs the start-up until the main menu is shown and the overlay,
    // which keeps taps out while the reveal runs, has gone.
    void StartMenu() {
        ServePackages();
        engine.LoadScene(menuSceneIndex);
        input = std::make_unique<ScriptedInput>(runner);
        ASSERT_TRUE(RunPaced([] { return Revealed(); })) << "the menu was never revealed";
    }
    static bool Revealed() {
        UIMenuManager* menu = UIMenuManager::single.get();
        return menu != nullptr && menu->isStarted &&
               !menu->blackOverlapImage->gameObject()->activeSelf();
    }

    // An object of the menu's canvas by its path below it.
    static GameObject* Find(const std::string& path) {
        GameObject* canvas = GameObject::Find(MenuScene::canvasName);
        return canvas != nullptr ? canvas->FindChild(path) : nullptr;
    }

    void Tap(GameObject* object) {
        ASSERT_NE(object, nullptr);
        input->Tap(AutoPlayer::ScreenPointOf(*object));
    }

    std::unique_ptr<PreferenceStore> saved;
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    TempFolder data{"velmora-menuscene"};
    TempFolder served{"velmora-menuscene"};
    TempFolder clips{"velmora-menuscene"};
    std::unique_ptr<ScriptedInput> input;
};

}  // namespace velmora::testing
