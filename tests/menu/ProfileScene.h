#pragma once
// Shared set-up of the profile, level window, guide and carousel tests: a fresh engine and
// store, a first start's saved values, the episode cards laid out as EpisodeData expects them,
// and a menu controller object carrying the sub-controllers. Calls to the menu controller and
// the menu audio are recorded into `calls` as "Name" or "Name:arg" (RecordCalls).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/localization/LocalizationManager.h"
#include "menu/AboutGirlManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/SnapScrolling.h"
#include "menu/UserGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora::menu_parts_test {

inline GameObject* UiObject(const std::string& name, GameObject* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

inline RectTransform* Rect(GameObject* object) {
    return RectTransform::Of(object);
}

// A rectangle stretched over its parent, its upper-right corner offsetMax from the parent's.
inline GameObject* Zone(const std::string& name, GameObject* parent, Vector2 offsetMax) {
    GameObject* zone = UiObject(name, parent);
    Rect(zone)->SetAnchors({0, 0}, {1, 1});
    Rect(zone)->SetOffsetMin({0, 0});
    Rect(zone)->SetOffsetMax(offsetMax);
    return zone;
}

inline std::shared_ptr<Sprite> Picture(const std::string& name) {
    return std::make_shared<Sprite>(name, Vector2{64, 64});
}

// An episode card: 0 title (name, episode), 1 body (avatar with blur and the about button
// with its image and text; the table holder with the table), 2 white zone with the choose
// button (its text and the chosen mark), last the lock.
struct Card {
    GameObject* root = nullptr;
    EpisodeData* data = nullptr;
    GameObject* table = nullptr;
    GameObject* tableHolder = nullptr;
    GameObject* chooseText = nullptr;
    GameObject* mark = nullptr;
    GameObject* lock = nullptr;
};

inline Card BuildCard(GameObject* parent, EpisodeTables tables, Vector2 position) {
    Card card;
    card.root = UiObject("Card", parent);
    Rect(card.root)->SetSizeDelta({500, 800});
    Rect(card.root)->SetAnchoredPosition(position);
    GameObject* title = UiObject("Title", card.root);
    UiObject("GirlName", title)->AddComponent<Text>();
    UiObject("EpisodeName", title)->AddComponent<Text>();
    GameObject* body = UiObject("Body", card.root);
    GameObject* avatar = UiObject("Avatar", body);
    Rect(avatar)->SetSizeDelta({300, 300});
    avatar->AddComponent<Image>();
    UiObject("Blur", avatar)->SetActive(false);
    GameObject* about = UiObject("About", avatar);
    about->AddComponent<Button>();
    UiObject("AboutImage", about)->AddComponent<Image>();
    UiObject("AboutText", about)->AddComponent<Text>();
    card.tableHolder = UiObject("TableHolder", body);
    Rect(card.tableHolder)->SetSizeDelta({460, 240});
    card.table = UiObject("Table", card.tableHolder);
    // The table stretches over its holder, as the menu scene builds it: the profile moves it
    // by its edges' offsets.
    Rect(card.table)->SetAnchors({0, 0}, {1, 1});
    Rect(card.table)->SetOffsetMin({0, 0});
    Rect(card.table)->SetOffsetMax({0, 0});
    card.table->AddComponent<Text>();
    GameObject* white = UiObject("WhiteZone", card.root);
    white->AddComponent<Image>();
    GameObject* choose = UiObject("Choose", white);
    choose->AddComponent<Image>();
    choose->AddComponent<Button>();
    card.chooseText = UiObject("ChooseText", choose);
    card.chooseText->AddComponent<Text>();
    card.mark = UiObject("ChosenMark", choose);
    card.mark->transform().localScale = {0, 1, 1};
    card.lock = UiObject("Lock", card.root);
    card.lock->SetActive(false);
    // No package download in these tests.
    tables.bundleDownloadUrl.clear();
    card.data = card.root->AddComponent<EpisodeData>(std::move(tables));
    return card;
}

// The album's card template, in the child order the album relies on.
inline Prefab PhotoCard() {
    return Prefab{"Photo", [](GameObject& root) {
                      Rect(&root)->SetSizeDelta({300, 400});
                      root.AddComponent<Image>();
                      root.AddComponent<Button>();
                      UiObject("Frame", &root);
                      UiObject("Status", &root)->AddComponent<Text>();
                      UiObject("Heading", &root)->AddComponent<Text>();
                      GameObject* combination = UiObject("Combination", &root);
                      for (int k = 0; k < 3; ++k) {
                          GameObject* slot = UiObject("Slot", combination);
                          UiObject("Tool", slot)->AddComponent<Image>();
                      }
                      combination->SetActive(false);
                      GameObject* price = UiObject("Price", &root);
                      UiObject("Cost", UiObject("CostBack", price))->AddComponent<Text>();
                      GameObject* buy = UiObject("Buy", price);
                      buy->AddComponent<Button>();
                      UiObject("BuyText", buy)->AddComponent<Text>();
                      price->SetActive(false);
                      GameObject* level = UiObject("Level", &root);
                      UiObject("LevelText", level)->AddComponent<Text>();
                      level->SetActive(false);
                      UiObject("Corner", &root);
                  }};
}

class MenuPartsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        EpisodeData::selectedData.reset();
        SaveManager::CreateDefaultDatas();
        ResetCallouts();
        LevelElement::callouts = {
            [this] { return chosenSprite; },
            [this] { return unlockSprite; },
            [this] { return lockSprite; },
            [this](bool state) { startShown = state; },
            [this](bool state) { reachedShown = state; },
            [this](bool state) { lockShown = state; },
        };
    }

    // The sub-controllers' calls into the menu controller and the menu audio, recorded; each
    // test gives them to the sub-controllers it makes, as the menu controller does.
    void RecordCalls(AboutGirlManager& about) {
        about.getEpisodeDatas = [this] { return Cards(); };
        about.hideAnotherGirls = [this](int id) { Note("HideAnotherGirls:" + std::to_string(id)); };
        about.showAnotherGirls = [this](int id) { Note("ShowAnotherGirls:" + std::to_string(id)); };
        about.changePanel = [this](int id) { Note("ChangePanel:" + std::to_string(id)); };
        about.aboutSound = [this] { Note("AboutSound"); };
        about.aboutReverseSound = [this] { Note("AboutReverseSound"); };
        about.photoClick1Sound = [this] { Note("PhotoClick1Sound"); };
        about.photoCloseSound = [this] { Note("PhotoCloseSound"); };
        about.photoBuySound = [this] { Note("PhotoBuySound"); };
    }
    void RecordCalls(LevelsWindowManager& levels) {
        levels.getEpisodeDatas = [this] { return Cards(); };
        levels.changePanel = [this](int id) { Note("ChangePanel:" + std::to_string(id)); };
        levels.showAnotherGirls = [this](int id) {
            Note("ShowAnotherGirls:" + std::to_string(id));
        };
        levels.aboutSound = [this] { Note("AboutSound"); };
        levels.aboutReverseSound = [this] { Note("AboutReverseSound"); };
    }
    void RecordCalls(SnapScrolling& carousel) {
        carousel.alboumSound = [this] { Note("AlboumSound"); };
    }
    void RecordCalls(UserGuide& guide) {
        guide.lightsOffAndPlay = [this] { Note("LightsOffAndPlay"); };
    }

    void TearDown() override {
        testing::EngineTest::TearDown();
        ResetCallouts();
        EpisodeData::selectedData.reset();
        LevelElement::currLevel.reset();
        Preferences::Install(std::move(saved));
    }

    static void ResetCallouts() {
        LevelElement::callouts = {};
        LocalizationManager::callouts = {};
    }

    static EpisodeTables Shipped(const char* signature) {
        Result<EpisodeTables> tables = EpisodeLoader::LoadEpisode(signature);
        EXPECT_TRUE(tables.Ok()) << tables.Error();
        return tables.Ok() ? tables.Value() : EpisodeTables{};
    }

    // The English texts, for the album's photo texts.
    void MakeLocalization() {
        GameObject* persistent = GameObject::Create("Persistent");
        persistent->AddComponent<LocalizationManager>();
        LocalizationManager::callouts.GetEpisodeDatas = [] { return std::vector<EpisodeData*>(); };
        LocalizationManager::CreateLocalizationData();
    }

    // The three cards side by side; the first with the given tables.
    void MakeCards(EpisodeTables first) {
        girls = UiObject("Girls", nullptr);
        Rect(girls)->SetSizeDelta({1920, 1080});
        cards.push_back(BuildCard(girls, std::move(first), {-600, 0}));
        cards.push_back(BuildCard(girls, Shipped("ZanneEp2"), {0, 0}));
        cards.push_back(BuildCard(girls, Shipped("SorelEp3"), {600, 0}));
    }

    std::vector<EpisodeData*> Cards() const {
        std::vector<EpisodeData*> datas;
        for (const Card& card : cards) datas.push_back(card.data);
        return datas;
    }

    void Note(std::string call) { calls.push_back(std::move(call)); }
    std::size_t CountOf(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    LogCapture log;
    std::unique_ptr<PreferenceStore> saved;
    GameObject* girls = nullptr;
    std::vector<Card> cards;
    std::vector<std::string> calls;
    std::shared_ptr<Sprite> chosenSprite = Picture("chosen");
    std::shared_ptr<Sprite> unlockSprite = Picture("unlock");
    std::shared_ptr<Sprite> lockSprite = Picture("lock");
    bool startShown = false;
    bool reachedShown = false;
    bool lockShown = false;
};

}  // namespace velmora::menu_parts_test
