#pragma once
// A small game scene for the rules, the choice panels, the input router and the sound cues:
// a main camera, the rule keeper, the tool panel with four tool buttons (tool 3 with its lock),
// five body zones in a row with their animated marks and colliders on "Default", the intensity
// panel with its three buttons and a caption, the two sound sources and the input router.
// Every test gets a fresh engine and a fresh in-memory preference store, and starts from
// cleared choice statics.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "platform/core/BoxCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// One entry of a combination list with the irritation it adds.
struct Combination {
    std::string key;
    int anger;
};

// Tools 0 to 2 offer all three intensities on their zones; the extra tool 3 only Hard, on
// zone 2. Zone 4 is in the scene but in no combination.
// A list of keys that all add the same irritation.
inline std::vector<Combination> Keys(const std::vector<std::string>& keys) {
    std::vector<Combination> list;
    for (const std::string& key : keys) list.push_back({key, 1});
    return list;
}

inline const std::vector<Combination>& DefaultCombinations() {
    static const std::vector<Combination> list = {
        {"000", 1},  {"001", 2},  {"002", 3},  {"010", 4},  {"011", 5},  {"012", 6},  {"110", 7},
        {"111", 8},  {"112", 9},  {"120", 10}, {"121", 11}, {"122", 12}, {"220", 13}, {"221", 14},
        {"222", 15}, {"230", 16}, {"231", 17}, {"232", 18}, {"322", 19},
    };
    return list;
}

class GameSceneTest : public EngineTest {
protected:
    static constexpr int sceneIndex = 1;
    static constexpr int zoneCount = 5;
    static constexpr int startLives = 100;
    static constexpr int scoreGoal = 100;
    static constexpr int angerGoal = 50;
    // Per zone id.
    inline static const std::vector<int> zoneCosts = {5, 10, 15, 20, 25};
    inline static const std::vector<std::vector<int>> zoneRanges = {
        {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}};

    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        ClearStatics();
        SimulatedAudioJournal::Shared().Clear();
        engine.RegisterScene(sceneIndex, [this] { Build(); });
    }

    void TearDown() override {
        EngineTest::TearDown();
        ClearStatics();
        Preferences::Install(std::move(previousStore));
    }

    static void ClearStatics() {
        GameManager::StaticClear();
        BodyPart::StaticClear();
        BodyPart::bodyParts.clear();
        ItemHandler::currItem.reset();
        PowerHandler::currPower.reset();
        EpisodeData::selectedData.reset();
    }

    // Loads the scene, hands it the rules and the combination list as the episode does after a
    // load, and runs the first frame.
    void LoadGame(const std::vector<Combination>& combinations = DefaultCombinations(),
                  int level = 0) {
        engine.LoadScene(sceneIndex);
        HandRules(combinations, level);
    }

    // The second half of LoadGame, for tests that change the scene before its first frame.
    void HandRules(const std::vector<Combination>& combinations = DefaultCombinations(),
                   int level = 0) {
        std::vector<std::string> names;
        std::vector<int> angers;
        for (const Combination& c : combinations) {
            names.push_back(c.key);
            angers.push_back(c.anger);
        }
        GameManager::CreateRules(level, "Ep1", startLives, scoreGoal, angerGoal, names, zoneCosts,
                                 angers, zoneRanges, 2, 2);
        Inventory::LoadItems(names);
        BodyPart::LoadParts(names);
        PowerBar::LoadPowers(names);
        runner.RunFrame();
    }

    // The chosen episode, as the menu leaves it: only its signature and album are read here,
    // so its object stays hidden and does not ask for its content package.
    EpisodeData* ChooseEpisode() {
        GameObject* object = GameObject::Create("Episode");
        object->SetActive(false);
        GameObject::DontDestroyOnLoad(object);
        EpisodeTables tables;
        tables.girlName = "Mirel";
        tables.episodeName = "Ep1";
        auto* data = object->AddComponent<EpisodeData>(tables);
        EpisodeData::selectedData = data;
        return data;
    }

    GameManager& rules() { return *GameManager::single.get(); }

    // Waits out a zone mark's "Show" or "Hide" until its end event unlocks the zone.
    bool SettleZone(int zone) {
        return runner.RunUntil([this, zone] { return !zones[zone]->isAnimating; }, 120);
    }

    // The screen point over a zone's centre.
    Vector2 ScreenPointOf(const GameObject* object) const {
        return camera->WorldToScreenPoint(object->transform().position()).XY();
    }

    // A tap over a zone's centre, routed through the input router (two frames).
    void TapZone(int zone) { scripted.Tap(ScreenPointOf(zones[zone]->gameObject())); }

    // The name of the animation a zone's mark last started, or "" for none.
    std::string MarkAnimation(int zone) const {
        const SkeletonAnimation* mark = zones[zone]->pointArm;
        if (mark == nullptr || !mark->CurrentState()) return "";
        return mark->CurrentState()->Name();
    }

    bool MarkShown(int zone) const { return zones[zone]->gameObject()->GetChild(0)->activeSelf(); }

    bool ButtonShown(int power) const {
        return powerPanel->gameObject().GetChild(static_cast<std::size_t>(power))->activeSelf();
    }

    std::unique_ptr<PreferenceStore> previousStore;
    Camera* camera = nullptr;
    GameObject* holder = nullptr;
    std::vector<ItemHandler*> tools;
    std::vector<BodyPart*> zones;
    std::vector<PowerHandler*> powers;
    RectTransform* powerPanel = nullptr;
    InputManager* input = nullptr;
    GameObject* uiBlocker = nullptr;
    GameObject* bareCollider = nullptr;
    AudioSource* soundsSource = nullptr;
    AudioSource* soundsSource2 = nullptr;
    std::shared_ptr<Sprite> selectedLook = std::make_shared<Sprite>("selected", Vector2{});
    std::shared_ptr<Sprite> normalLook = std::make_shared<Sprite>("normal", Vector2{});
    int skipRequests = 0;
    ScriptedInput scripted{runner};

private:
    void Build() {
        GameObject* cameraObject = GameObject::Create(std::string(Camera::MainCameraName));
        cameraObject->transform().localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Camera>();

        auto* rulesKeeper = GameObject::Create("GameManager")->AddComponent<GameManager>();
        rulesKeeper->cam = camera;

        BuildAudio();
        BuildTools();
        BuildZones();
        BuildPowerPanel();

        input = GameObject::Create("Input")->AddComponent<InputManager>();
        input->skipFirstVideo = [this] { ++skipRequests; };
    }

    void BuildAudio() {
        GameObject* audioObject = GameObject::Create("GameAudio");
        soundsSource = GameObject::Create("Sounds", audioObject)->AddComponent<AudioSource>();
        soundsSource2 = GameObject::Create("Sounds2", audioObject)->AddComponent<AudioSource>();
        auto* audio = audioObject->AddComponent<GameAudioManager>();
        audio->soundsSource = soundsSource;
        audio->soundsSource2 = soundsSource2;
        auto clip = [](const char* name) { return AudioClip::Create(name, 0.5); };
        audio->itemSound = clip("item");
        audio->openBodyPartSound = clip("open");
        audio->closeBodyPartSound = clip("close");
        audio->powerSound = clip("power");
        audio->minusLiveSound = clip("minusLive");
        audio->multiplySound = clip("multiply");
        audio->changeBarSound = clip("changeBar");
        audio->rouletteSound = clip("roulette");
        audio->stopRouletteSound = clip("stopRoulette");
    }

    void BuildTools() {
        GameObject* panel = GameObject::Create("Inventory");
        holder = GameObject::Create("Holder", panel);
        tools.clear();
        for (int id = 0; id < 4; ++id) {
            GameObject* button = GameObject::Create("Tool" + std::to_string(id), holder);
            button->AddComponent<Image>();
            auto* item = button->AddComponent<ItemHandler>();
            item->ID = id;
            tools.push_back(item);
            if (id == 3) {
                GameObject::Create("Icon", button);
                GameObject::Create("Lock", button);
            }
            // Buttons start hidden; the combination list shows the ones the episode uses.
            button->SetActive(false);
        }
        auto* inventory = panel->AddComponent<Inventory>();
        inventory->selectedSprite = selectedLook;
        inventory->normalSprite = normalLook;
    }

    void BuildZones() {
        GameObject* layer = GameObject::Create("Clickable");
        zones.clear();
        for (int id = 0; id < zoneCount; ++id) {
            GameObject* zone = GameObject::Create("Zone" + std::to_string(id), layer);
            zone->transform().localPosition = {-6.0f + 3.0f * static_cast<float>(id), 0, 0};
            zone->AddComponent<BoxCollider2D>(Vector2{2, 2});
            GameObject* mark = GameObject::Create("Mark", zone);
            GameObject::Create("Ring", mark);
            GameObject::Create("Hand", mark);
            mark->AddComponent<SkeletonAnimation>("animations/zone_mark.json");
            mark->SetActive(false);
            auto* part = zone->AddComponent<BodyPart>();
            part->ID = id;
            zones.push_back(part);
        }
        // Over zone 1: an interface element that takes the taps there.
        uiBlocker = GameObject::Create("Blocker");
        uiBlocker->layer = Layers::UI;
        uiBlocker->transform().localPosition = {-3, 0, 0};
        uiBlocker->AddComponent<BoxCollider2D>(Vector2{2, 2});
        uiBlocker->SetActive(false);
        // A collider on "Default" that is no zone.
        bareCollider = GameObject::Create("Bare");
        bareCollider->transform().localPosition = {0, 3.5f, 0};
        bareCollider->AddComponent<BoxCollider2D>(Vector2{2, 2});
    }

    void BuildPowerPanel() {
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        GameObject* panel = GameObject::CreateWith<RectTransform>("PowerPanel", canvas);
        powerPanel = panel->GetTransform<RectTransform>();
        powers.clear();
        const char* names[] = {"Easy", "Normal", "Hard"};
        for (int power = 0; power < 3; ++power) {
            GameObject* button = GameObject::CreateWith<RectTransform>(names[power], panel);
            auto* handler = button->AddComponent<PowerHandler>();
            handler->PW = static_cast<Power>(power);
            powers.push_back(handler);
        }
        GameObject::CreateWith<RectTransform>("Caption", panel);
        GameObject::Create("PowerBar")->AddComponent<PowerBar>()->rect = powerPanel;
    }
};

}  // namespace velmora::testing
