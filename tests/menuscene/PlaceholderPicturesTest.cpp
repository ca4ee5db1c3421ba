// The menu's painted stand-in pictures: the avatars, album photos, the selection emblem, the
// guide pictures and the level looks are real pictures (not a plain white box), each girl's in
// her own hue, the album's tools are the game screen's tool pictures, and a drawn picture in
// data/pictures/ always wins over the painted one.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/EpisodeData.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/AboutGirlManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/MusicToggle.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/DataPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shell/MenuScene.h"
#include "shell/PlaceholderPictures.h"
#include "shell/SceneBuilding.h"
#include "shell/ToolIcons.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
namespace pp = placeholder_pictures;

using Pixel = std::array<int, 4>;

Pixel At(const Texture& texture, int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * texture.width() + x) * 4);
    const auto& p = texture.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

// How far apart two pixels are (sum over the channels).
int Distance(const Pixel& a, const Pixel& b) {
    int sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

// The share of pixels that are (nearly) opaque white: a plain white box reads 1.
double WhiteShare(const Texture& texture) {
    std::size_t white = 0;
    const std::size_t count = static_cast<std::size_t>(texture.width() * texture.height());
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const Pixel p = At(texture, x, y);
            if (p[0] > 245 && p[1] > 245 && p[2] > 245 && p[3] > 245) ++white;
        }
    }
    return static_cast<double>(white) / static_cast<double>(count);
}

// A painted picture: pixels of the size it says, mostly not white, and a figure that stands
// out from the ground around it.
void ExpectPainted(const std::shared_ptr<Sprite>& sprite, const std::string& name) {
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_EQ(sprite->name(), name);
    ASSERT_NE(sprite->texture(), nullptr) << name << " has no pixels";
    const Texture& t = *sprite->texture();
    ASSERT_EQ(t.pixels().size(), static_cast<std::size_t>(t.width() * t.height() * 4)) << name;
    EXPECT_LT(WhiteShare(t), 0.2) << name << " is mostly white";
}

// A copy of the shipped data with drawn pictures of the given names under pictures/.
class DataWithPictures {
public:
    explicit DataWithPictures(const std::vector<std::string>& names) {
        fs::copy(DataRoot(), folder.Path() / "data", fs::copy_options::recursive);
        fs::create_directories(folder.Path() / "data" / "pictures");
        for (const std::string& name : names) {
            std::ofstream(folder.Path() / "data" / "pictures" / (name + ".png")) << "png";
        }
        SetDataRoot((folder.Path() / "data").string());
    }
    ~DataWithPictures() { SetDataRoot(""); }

private:
    testing::TempFolder folder{"velmora-pictures"};
};

TEST(PlaceholderPictures, PortraitsShowAGradientAFigureAndALabel) {
    const pp::PortraitLook look{.hue = 335, .label = "MIREL", .figureShift = 0};
    std::shared_ptr<Texture> portrait = pp::Portrait("test_portrait", 200, 300, look);
    ASSERT_EQ(portrait->width(), 200);
    ASSERT_EQ(portrait->height(), 300);
    EXPECT_LT(WhiteShare(*portrait), 0.2);
    // Opaque all over: the picture's place shows no hole.
    EXPECT_EQ(At(*portrait, 0, 0)[3], 255);
    EXPECT_EQ(At(*portrait, 199, 299)[3], 255);
    // The gradient: the top is lighter than the bottom corner.
    const Pixel top = At(*portrait, 2, 40), bottom = At(*portrait, 2, 297);
    EXPECT_GT(top[0] + top[1] + top[2], bottom[0] + bottom[1] + bottom[2] + 60);
    // The figure's head (at 42 % of the height) stands out from the ground beside it.
    EXPECT_GT(Distance(At(*portrait, 100, 126), At(*portrait, 10, 126)), 120);
    // The label paints the top band; without one it stays the plain ground.
    std::shared_ptr<Texture> unlabelled =
        pp::Portrait("test_portrait", 200, 300, {.hue = 335, .label = "", .figureShift = 0});
    int changed = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x)
            changed += Distance(At(*portrait, x, y), At(*unlabelled, x, y)) > 60;
    }
    EXPECT_GT(changed, 100);
    // Painted once: the same look hands back the same texture.
    EXPECT_EQ(pp::Portrait("test_portrait", 200, 300, look), portrait);
}

TEST(PlaceholderPictures, LevelLooksDifferAndHaveRoundedCorners) {
    std::shared_ptr<Texture> open = pp::Tile("test_open", pp::TileLook::Open);
    std::shared_ptr<Texture> locked = pp::Tile("test_locked", pp::TileLook::Locked);
    std::shared_ptr<Texture> chosen = pp::Tile("test_chosen", pp::TileLook::Chosen);
    for (const auto& tile : {open, locked, chosen}) {
        EXPECT_EQ(At(*tile, 0, 0)[3], 0) << tile->name() << ": the corner is cut off";
        EXPECT_EQ(At(*tile, 64, 64)[3], 255) << tile->name();
    }
    // The locked look is dimmed; the chosen one has its rim where the open one is plain.
    EXPECT_GT(Distance(At(*open, 64, 64), At(*locked, 64, 64)), 150);
    EXPECT_GT(Distance(At(*open, 64, 3), At(*chosen, 64, 3)), 150);
    EXPECT_LT(Distance(At(*open, 64, 64), At(*chosen, 64, 64)), 10);
}

TEST(PlaceholderPictures, ADrawnPictureOrOneWithPixelsIsKept) {
    DataWithPictures data({"drawn_photo"});
    const pp::PortraitLook look{.hue = 10, .label = "X", .figureShift = 0};

    auto drawn = std::make_shared<Sprite>("drawn_photo", Vector2{100, 100});
    EXPECT_EQ(pp::PortraitUnlessDrawn(drawn, {100, 100}, look), drawn);
    std::shared_ptr<Sprite> byName = pp::PortraitUnlessDrawn("drawn_photo", {100, 100}, look);
    EXPECT_EQ(byName->texture(), nullptr);
    EXPECT_EQ(byName->name(), "drawn_photo");

    auto withPixels = std::make_shared<Sprite>(Texture::White());
    EXPECT_EQ(pp::PortraitUnlessDrawn(withPixels, {100, 100}, look), withPixels);

    std::shared_ptr<Sprite> missing = pp::PortraitUnlessDrawn(
        std::make_shared<Sprite>("no_such_photo", Vector2{}), {100, 160}, look);
    ExpectPainted(missing, "no_such_photo");
    // Painted at the place's aspect.
    EXPECT_EQ(missing->texture()->width() * 160, missing->texture()->height() * 100);
    EXPECT_EQ(pp::PortraitUnlessDrawn(std::shared_ptr<Sprite>(), {100, 100}, look), nullptr);

    // Names are looked up as plain file names only.
    EXPECT_FALSE(pp::HasPictureFile("../pictures/drawn_photo"));
    EXPECT_FALSE(pp::HasPictureFile(""));
    EXPECT_TRUE(pp::HasPictureFile("drawn_photo"));
}

class MenuPicturesTest : public testing::EngineTest {
protected:
    void SetUp() override {
        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        Time::SetTimeScale(1);
        BundlesDownloadHandler::Clear();  // no packages: the cards' requests are refused
        CachedVideos::Clear();
        EpisodeData::selectedData.reset();
        engine.RegisterScene(0, [] { ASSERT_TRUE(MenuScene::Build()); });
    }
    void TearDown() override {
        testing::EngineTest::TearDown();
        ProcessState::ResetAll();
        Preferences::Install(std::move(saved));
    }

    void BuildMenu() {
        engine.LoadScene(0);
        runner.RunFrames(3);
        ASSERT_NE(UIMenuManager::single.get(), nullptr);
    }
    static GameObject* Find(const std::string& path) {
        GameObject* canvas = GameObject::Find(MenuScene::canvasName);
        return canvas != nullptr ? canvas->FindChild(path) : nullptr;
    }
    static EpisodeData* Episode(int card) {
        GameObject* object = Find("CharPanel/GirlsList/Card" + std::to_string(card));
        return object != nullptr ? object->GetComponent<EpisodeData>() : nullptr;
    }
    static Image* ImageAt(const std::string& path) {
        GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<Image>() : nullptr;
    }

    LogCapture log;
    std::unique_ptr<PreferenceStore> saved;
};

TEST_F(MenuPicturesTest, AvatarsAndPhotosArePaintedInEachGirlsOwnHue) {
    BuildMenu();
    std::vector<Pixel> grounds;
    for (int card = 1; card <= 3; ++card) {
        EpisodeData* episode = Episode(card);
        ASSERT_NE(episode, nullptr) << card;
        ExpectPainted(episode->avatarSprite, episode->avatarSpriteName);
        // The card shows the painted avatar.
        Image* avatar = ImageAt("CharPanel/GirlsList/Card" + std::to_string(card) + "/Body/Avatar");
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->sprite, episode->avatarSprite);
        grounds.push_back(At(*episode->avatarSprite->texture(), 2, 60));

        ASSERT_EQ(episode->photos.size(), episode->photoNames.size());
        for (std::size_t i = 0; i < episode->photos.size(); ++i) {
            ExpectPainted(episode->photos[i], episode->photoNames[i]);
        }
        // Photos next to each other differ (the number and the figure's place).
        EXPECT_NE(episode->photos[0]->texture()->pixels(), episode->photos[1]->texture()->pixels());
    }
    // The label is the name the card shows (the third girl's card reads "Pemma").
    const Texture& third = *Episode(3)->avatarSprite->texture();
    auto labelMask = [](const Texture& t) {
        std::vector<bool> mask;
        for (int y = 0; y < t.height() / 5; ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const Pixel p = At(t, x, y);
                mask.push_back(p[0] > 250 && p[1] > 250 && p[2] > 250);
            }
        }
        return mask;
    };
    auto labelled = [&](const char* label) {
        return labelMask(*pp::Portrait("test_label", third.width(), third.height(),
                                       {.hue = 0, .label = label, .figureShift = 0}));
    };
    EXPECT_EQ(labelMask(third), labelled("PEMMA"));
    EXPECT_NE(labelMask(third), labelled("SOREL"));

    EXPECT_GT(Distance(grounds[0], grounds[1]), 40);
    EXPECT_GT(Distance(grounds[1], grounds[2]), 40);
    EXPECT_GT(Distance(grounds[0], grounds[2]), 40);
}

TEST_F(MenuPicturesTest, TheEmblemGuideAndLevelPicturesArePaintedAndTheAlbumShowsTheToolPictures) {
    BuildMenu();
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_NE(menu->iconMini.get(), nullptr);
    ExpectPainted(menu->iconMini->sprite, "icon_mini");
    for (int page = 1; page <= 4; ++page) {
        const std::string n = std::to_string(page);
        Image* picture = ImageAt("UserGuidePanel/Page" + n + "/Picture");
        ASSERT_NE(picture, nullptr) << page;
        ExpectPainted(picture->sprite, "guide_" + n);
    }
    // The level looks are light tiles (their numbers are dark): rounded, not a plain box.
    const std::pair<std::shared_ptr<Sprite>, const char*> levelLooks[] = {
        {UIMenuManager::GetChoosenLevelSprite(), "level_chosen"},
        {UIMenuManager::GetUnlockLevelSprite(), "level_open"},
        {UIMenuManager::GetLockLevelSprite(), "level_locked"}};
    for (const auto& [sprite, name] : levelLooks) {
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->name(), name);
        ASSERT_NE(sprite->texture(), nullptr) << name;
        EXPECT_EQ(At(*sprite->texture(), 0, 0)[3], 0) << name;
    }
    // The buttons start with the locked look.
    Image* firstLevel = ImageAt("LevelsPanel/LevelZone/Levels/" + MenuScene::LevelButtonName(1));
    ASSERT_NE(firstLevel, nullptr);
    EXPECT_EQ(firstLevel->sprite->texture(), UIMenuManager::GetLockLevelSprite()->texture());

    ASSERT_GE(menu->itemSprites.size(), 4u);
    for (int tool = 0; tool < 4; ++tool) {
        const std::shared_ptr<Sprite>& sprite = menu->itemSprites[static_cast<std::size_t>(tool)];
        ASSERT_NE(sprite->texture(), nullptr) << tool;
        EXPECT_EQ(sprite->texture()->pixels(), scene_building::ToolIcon(tool)->pixels()) << tool;
    }
}

TEST_F(MenuPicturesTest, TheAlbumShowsTheUnlockedPhotosPainted) {
    BuildMenu();
    UIMenuManager* menu = UIMenuManager::single.get();
    EpisodeData* mirel = Episode(1);
    ASSERT_NE(mirel, nullptr);
    menu->OpenAboutMe(0);
    ASSERT_TRUE(runner.RunUntil([&] { return menu->photosText->color.a == 1.0f; }, 1200));
    ASSERT_EQ(menu->photosHolder->ChildCount(), mirel->photos.size());
    int shown = 0;
    for (std::size_t i = 0; i < menu->photosHolder->ChildCount(); ++i) {
        Image* face = menu->photosHolder->GetChild(i)->GetComponent<Image>();
        ASSERT_NE(face, nullptr);
        if (face->sprite == mirel->photos[i]) {
            ExpectPainted(face->sprite, mirel->photoNames[i]);
            ++shown;
        }
    }
    EXPECT_GE(shown, 1) << "no photo of the album shows unlocked";
}

TEST_F(MenuPicturesTest, DrawnPicturesWinOverPaintedOnes) {
    DataWithPictures data({"zanne_avatar", "mirel_photo_2", "tool_1", "level_open", "icon_mini"});
    BuildMenu();
    EpisodeData* mirel = Episode(1);
    EpisodeData* zanne = Episode(2);
    ASSERT_NE(mirel, nullptr);
    ASSERT_NE(zanne, nullptr);

    EXPECT_EQ(zanne->avatarSprite->texture(), nullptr);
    EXPECT_EQ(zanne->avatarSprite->name(), "zanne_avatar");
    EXPECT_EQ(ImageAt("CharPanel/GirlsList/Card2/Body/Avatar")->sprite, zanne->avatarSprite);
    ExpectPainted(mirel->avatarSprite, "mirel_avatar");
    EXPECT_EQ(mirel->photos[2]->texture(), nullptr);
    ExpectPainted(mirel->photos[1], "mirel_photo_1");

    UIMenuManager* menu = UIMenuManager::single.get();
    EXPECT_EQ(menu->itemSprites[1]->texture(), nullptr);
    EXPECT_EQ(menu->itemSprites[1]->name(), "tool_1");
    EXPECT_NE(menu->itemSprites[0]->texture(), nullptr);
    EXPECT_EQ(UIMenuManager::GetUnlockLevelSprite()->texture(), nullptr);
    ExpectPainted(UIMenuManager::GetLockLevelSprite(), "level_locked");
    EXPECT_EQ(menu->iconMini->sprite->texture(), nullptr);
}

// The menu's own painted looks give way to drawn pictures of their names too, one by one.
TEST_F(MenuPicturesTest, DrawnSwitchGuideAndMarkPicturesWinOverPaintedOnes) {
    DataWithPictures data({"toggle_off", "guide_2", "chosen_tick", "photo_corner"});
    BuildMenu();
    auto spriteOf = [&](const std::string& path) {
        Image* image = ImageAt(path);
        EXPECT_NE(image, nullptr) << path;
        return image != nullptr ? image->sprite : nullptr;
    };
    const std::shared_ptr<Sprite> on = spriteOf("SettingsWindow/MusicToggle/Picture");
    // The switch's lit half is light by design: painted is all that is asked of it.
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->name(), "toggle_on");
    ASSERT_NE(on->texture(), nullptr);
    EXPECT_FALSE(on->texture()->pixels().empty());
    auto* toggle = GameObject::Find("MusicToggle")->GetComponent<MusicToggle>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(toggle->offSprite, nullptr);
    EXPECT_EQ(toggle->offSprite->name(), "toggle_off");
    EXPECT_EQ(toggle->offSprite->texture(), nullptr) << "the drawn off picture";

    ExpectPainted(spriteOf("UserGuidePanel/Page1/Picture"), "guide_1");
    const std::shared_ptr<Sprite> second = spriteOf("UserGuidePanel/Page2/Picture");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "guide_2");
    EXPECT_EQ(second->texture(), nullptr);

    const std::shared_ptr<Sprite> tick =
        spriteOf("CharPanel/GirlsList/Card1/WhiteZone/Choose/ChosenMark/Tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->texture(), nullptr);
    const std::shared_ptr<Sprite> coin = spriteOf("LevelsPanel/NotReached/Reward/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->texture(), nullptr) << "no drawn coin: painted";
}

}  // namespace
}  // namespace velmora
