// The menu's sounds and music, and the settings window's music and language toggles with what
// they save.

#include <gtest/gtest.h>

#include <string>

#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "menu/LangToggle.h"
#include "menu/MenuAudioManager.h"
#include "menu/MusicToggle.h"
#include "platform/media/AudioSource.h"
#include "platform/services/EnumJson.h"
#include "platform/ui/Sprite.h"
#include "tests/menu/MenuControllerFixture.h"

namespace velmora::menu_test {
namespace {

// The tests tell clips apart by name, so SetUp gives each its own.
AudioClipRef Clip(const char* name) {
    return AudioClip::Create(name, 0.5);
}

// A toggle's object as the settings window lays it out.
struct ToggleObjects {
    GameObject* root = nullptr;
    Button* button = nullptr;
    Image* picture = nullptr;
    Text* on = nullptr;
    Text* off = nullptr;
};

// Builds the button on the root, with the picture and captions on and below its Back child. The
// component comes after them because some tests read img() and the captions before any frame has
// run. The two sprites are separate objects, so comparing pointers shows which one is in the
// picture.
template <class T>
std::pair<T*, ToggleObjects> MakeToggle(const char* name) {
    ToggleObjects o;
    o.root = UiObject(name, nullptr);
    o.button = o.root->AddComponent<Button>();
    GameObject* back = UiObject("Back", o.root);
    o.picture = back->AddComponent<Image>();
    o.on = UiObject("On", back)->AddComponent<Text>();
    o.off = UiObject("Off", back)->AddComponent<Text>();
    T* toggle = o.root->AddComponent<T>();
    toggle->onSprite = std::make_shared<Sprite>("on", Vector2{10, 10});
    toggle->offSprite = std::make_shared<Sprite>("off", Vector2{10, 10});
    return {toggle, o};
}

// Wires one manager by hand to three sources on the same object: button and toggle clicks play on
// sounds2, the other effects on sounds, and the music on its own source. No frame is run here, yet
// the static sound calls already reach this manager. The music source has no clip until
// CreateSoundData finds the music switched on.
class MenuAudioTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* host = GameObject::Create("MenuAudio");
        sounds = host->AddComponent<AudioSource>();
        sounds2 = host->AddComponent<AudioSource>();
        music = host->AddComponent<AudioSource>();
        audio = host->AddComponent<MenuAudioManager>();
        audio->soundsSource = sounds;
        audio->sounds2Source = sounds2;
        audio->musicSource = music;
        audio->mainButtonSound = Clip("main");
        audio->anotherButtonSound = Clip("another");
        audio->toggleSound = Clip("toggle");
        audio->openAboutSound = Clip("openAbout");
        audio->closeAboutSound = Clip("closeAbout");
        audio->photoClick1Sound = Clip("photo1");
        audio->photoClick2Sound = Clip("photo2");
        audio->photoClick3Sound = Clip("photo3");
        audio->alboumSound = Clip("alboum");
        audio->mainMenuMusic = Clip("music");
    }

public:  // the sound table names the sources by member
    AudioSource* sounds = nullptr;
    AudioSource* sounds2 = nullptr;
    AudioSource* music = nullptr;
    MenuAudioManager* audio = nullptr;
};

// A table of calls, each with the source, clip and pitch it must end up with. The lambdas capture
// nothing and so turn into plain function pointers; those for static calls ignore the manager they
// are given.
TEST_F(MenuAudioTest, EachSoundPlaysItsClipOnItsSourceAtItsPitch) {
    struct Case {
        const char* what;
        void (*play)(MenuAudioManager&);
        // A pointer to a fixture member, applied to this in the loop. C++ does not let a derived
        // test class form it through MenuAudioTest's name when the member is protected.
        AudioSource* MenuAudioTest::*source;
        const char* clip;
        float pitch;
    };
    const Case cases[] = {
        {"MainButtonSound", [](MenuAudioManager& a) { a.MainButtonSound(); },
         &MenuAudioTest::sounds2, "main", 1},
        {"AnotherButtonSound", [](MenuAudioManager& a) { a.AnotherButtonSound(); },
         &MenuAudioTest::sounds2, "another", 1},
        {"ToggleSound", [](MenuAudioManager&) { MenuAudioManager::ToggleSound(); },
         &MenuAudioTest::sounds2, "toggle", 1},
        {"AboutSound", [](MenuAudioManager&) { MenuAudioManager::AboutSound(); },
         &MenuAudioTest::sounds, "openAbout", 0.85f},
        {"AboutReverseSound", [](MenuAudioManager&) { MenuAudioManager::AboutReverseSound(); },
         &MenuAudioTest::sounds, "closeAbout", 0.85f},
        {"StatisticSound", [](MenuAudioManager&) { MenuAudioManager::StatisticSound(); },
         &MenuAudioTest::sounds, "main", 0.7f},
        {"PhotoClick1Sound", [](MenuAudioManager&) { MenuAudioManager::PhotoClick1Sound(); },
         &MenuAudioTest::sounds, "photo1", 1},
        {"PhotoBuySound", [](MenuAudioManager&) { MenuAudioManager::PhotoBuySound(); },
         &MenuAudioTest::sounds, "photo3", 1},
        {"PhotoCloseSound", [](MenuAudioManager&) { MenuAudioManager::PhotoCloseSound(); },
         &MenuAudioTest::sounds, "photo2", 1},
        {"AlboumSound", [](MenuAudioManager&) { MenuAudioManager::AlboumSound(); },
         &MenuAudioTest::sounds, "alboum", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects 0.5, so a matching pitch was set by the call itself and not left from
        // the case before.
        sounds->SetPitch(0.5f);
        sounds2->SetPitch(0.5f);
        c.play(*audio);
        AudioSource* source = this->*c.source;
        ASSERT_TRUE(source->clip());
        EXPECT_EQ(source->clip()->name(), c.clip);
        EXPECT_FLOAT_EQ(source->pitch(), c.pitch);
        EXPECT_TRUE(source->isPlaying());
        // Stopped so that isPlaying in the next case cannot come from this sound.
        source->Stop();
    }
    const AudioClipRef custom = Clip("custom");
    audio->CustomSound(custom);
    EXPECT_EQ(sounds->clip(), custom);
    EXPECT_FLOAT_EQ(sounds->pitch(), 1.0f);
}

// No Music key exists on a first start; that counts as on, and the value reads 1 afterwards.
TEST_F(MenuAudioTest, FirstStartPlaysTheMusicWithTheToggleOn) {
    auto [toggle, objects] = MakeToggle<MusicToggle>("MusicToggle");
    MenuAudioManager::CreateSoundData();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(music->clip(), audio->mainMenuMusic);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
}

// The toggle is built switched on, so CreateSoundData has to turn it off to match the saved 0. It
// must do so without the click sound and without writing 1 back.
TEST_F(MenuAudioTest, MusicSavedOffStartsSilentWithTheToggleOffAndNoClick) {
    auto [toggle, objects] = MakeToggle<MusicToggle>("MusicToggle");
    Preferences::SetInt("Music", 0);
    MenuAudioManager::CreateSoundData();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(objects.picture->sprite, toggle->offSprite);
    EXPECT_FALSE(music->clip());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
    EXPECT_FALSE(sounds2->isPlaying()) << "no toggle sound at menu start";
}

// No toggle exists here: the saved 0 alone must keep the music silent.
TEST_F(MenuAudioTest, MusicOffWithoutAToggleStillStaysOff) {
    Preferences::SetInt("Music", 0);
    MenuAudioManager::CreateSoundData();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
}

TEST_F(MenuAudioTest, MusicToggleClicksFlipTheMusicAndSaveIt) {
    auto [toggle, objects] = MakeToggle<MusicToggle>("MusicToggle");
    MenuAudioManager::CreateSoundData();
    runner.RunFrame();  // the toggle binds its button on its first frame
    // A second listener would flip the toggle twice per click and leave it where it was.
    ASSERT_EQ(objects.button->onClick.ListenerCount(), 1u);

    ASSERT_TRUE(objects.button->Click());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
    ASSERT_TRUE(sounds2->clip());
    EXPECT_EQ(sounds2->clip()->name(), "toggle");
    EXPECT_TRUE(sounds2->isPlaying());

    // Silenced first, so the check after the second click proves a new sound.
    sounds2->Stop();
    ASSERT_TRUE(objects.button->Click());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
    EXPECT_TRUE(sounds2->isPlaying());
}

// ChangeToggle is called directly, with no frame run and no click. The toggle starts on, so three
// calls give off, on, off; the caption of the current state is highlighted and the other is white.
TEST_F(MenuAudioTest, CaptionColoursSwapAndThePictureFollowsEveryClick) {
    auto [toggle, objects] = MakeToggle<MusicToggle>("MusicToggle");
    const Color highlighted(0.113f, 0.576f, 0.729f, 1);
    EXPECT_EQ(toggle->OnTxtColor, highlighted);
    EXPECT_EQ(toggle->img(), objects.picture);
    EXPECT_EQ(toggle->OnTxt(), objects.on);
    EXPECT_EQ(toggle->OffTxt(), objects.off);
    for (bool expectOn : {false, true, false}) {
        toggle->ChangeToggle();
        EXPECT_EQ(toggle->isOn, expectOn);
        EXPECT_EQ(objects.picture->sprite, expectOn ? toggle->onSprite : toggle->offSprite);
        EXPECT_EQ(objects.on->color, expectOn ? highlighted : Color::White());
        EXPECT_EQ(objects.off->color, expectOn ? Color::White() : highlighted);
    }
}

// Adds a localization manager before the toggle and runs one frame, in which the toggle binds its
// button. On stands for English and off for Russian, and the toggle starts on.
class LangToggleTest : public MenuAudioTest {
protected:
    void SetUp() override {
        MenuAudioTest::SetUp();
        GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        std::tie(toggle, objects) = MakeToggle<LangToggle>("LangToggle");
        runner.RunFrame();
    }
    static std::string SavedLang() { return Preferences::GetString("Lang"); }
    LangToggle* toggle = nullptr;
    ToggleObjects objects;
};

TEST_F(LangToggleTest, TwoClicksGoToRussianAndBackEachWithASoundAndASave) {
    ASSERT_TRUE(objects.button->Click());
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Language::Russian);
    // The language is saved as a string, in the form EnumToJson gives.
    EXPECT_EQ(SavedLang(), EnumToJson(Language::Russian));
    EXPECT_TRUE(sounds2->isPlaying());

    sounds2->Stop();
    ASSERT_TRUE(objects.button->Click());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Language::English);
    EXPECT_EQ(SavedLang(), EnumToJson(Language::English));
    EXPECT_TRUE(sounds2->isPlaying());
}

// The order matters: the language is saved first, then CreateDefaultDatas brings both the current
// language and the toggle into line with it. The toggle has already had its first frame while on,
// so this is a real flip, and the silent source shows that it made no click sound.
TEST_F(LangToggleTest, ASavedRussianFlipsTheToggleAtMenuStartWithoutASound) {
    SaveManager::SaveLang(Language::Russian);
    SaveManager::CreateDefaultDatas();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(objects.picture->sprite, toggle->offSprite);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Language::Russian);
    EXPECT_FALSE(sounds2->isPlaying());
}

}  // namespace
}  // namespace velmora::menu_test
