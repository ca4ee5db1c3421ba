#pragma once
// Shared set-up of the content tests: a fresh engine, a fresh in-memory store, no chosen
// episode and no cached packages, so that every test starts as a first start of the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/EpisodeData.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace velmora::content_test {

class ContentTest : public testing::EngineTest {
protected:
    void SetUp() override {
        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        // The layers above answer content's callouts as in a game.
        SceneRegistry::InstallCallouts();
        EpisodeData::selectedData.reset();
        CachedVideos::Clear();
        BundlesDownloadHandler::Clear();
    }
    void TearDown() override {
        testing::EngineTest::TearDown();
        EpisodeData::selectedData.reset();
        LocalizationManager::callouts = {};
        GameManager::StaticClear();
        Preferences::Install(std::move(saved));
    }

    static EpisodeTables Shipped(std::string_view signature) {
        Result<EpisodeTables> tables = EpisodeLoader::LoadEpisode(signature);
        EXPECT_TRUE(tables.Ok()) << tables.Error();
        return tables.Ok() ? tables.Value() : EpisodeTables{};
    }

    LogCapture log;
    std::unique_ptr<PreferenceStore> saved;
};

// An episode card laid out as the episode expects its elements (see EpisodeData.h).
struct Card {
    GameObject* root = nullptr;
    Text* girlName = nullptr;
    Text* episodeName = nullptr;
    Image* avatar = nullptr;
    GameObject* blur = nullptr;
    Text* about = nullptr;
    Text* ticklishness = nullptr;
    Button* choose = nullptr;
    Text* chooseText = nullptr;
    GameObject* lock = nullptr;
};

inline GameObject* UiObject(const char* name, GameObject* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

// Builds the card's tree under parent (a UI rectangle, or a root when null). The blur and the
// lock start hidden, as a scene shows an unlocked card.
inline Card BuildCard(GameObject* parent) {
    Card card;
    card.root = UiObject("Card", parent);
    GameObject* title = UiObject("Title", card.root);
    card.girlName = UiObject("GirlName", title)->AddComponent<Text>();
    card.episodeName = UiObject("EpisodeName", title)->AddComponent<Text>();
    GameObject* body = UiObject("Body", card.root);
    GameObject* avatar = UiObject("Avatar", body);
    card.avatar = avatar->AddComponent<Image>();
    card.blur = UiObject("Blur", avatar);
    GameObject* about = UiObject("About", avatar);
    UiObject("AboutImage", about)->AddComponent<Image>();
    card.about = UiObject("AboutText", about)->AddComponent<Text>();
    GameObject* table = UiObject("Table", body);
    card.ticklishness = UiObject("Ticklishness", table)->AddComponent<Text>();
    GameObject* white = UiObject("WhiteZone", card.root);
    white->AddComponent<Image>();
    GameObject* button = UiObject("Choose", white);
    button->AddComponent<Image>();
    card.choose = button->AddComponent<Button>();
    card.chooseText = UiObject("ChooseText", button)->AddComponent<Text>();
    UiObject("ChosenMark", button);
    card.lock = UiObject("Lock", card.root);
    card.blur->SetActive(false);
    card.lock->SetActive(false);
    return card;
}

}  // namespace velmora::content_test
