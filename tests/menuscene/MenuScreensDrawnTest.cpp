// The menu's screens as they are drawn: the menu scene from data/scenes/menu.json walked by
// taps as a player goes through it, and each screen judged by its draw list (which labels and
// pictures are drawn, and where) or by the pixels one PngScreenshot makes of it, the same
// drawing a window shows.

// This program gets SDL's libraries through the desktop library but not its include folder:
// the headers are named from their parent folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/localization/LocalizationManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/GameObject.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "support/GoldenPicture.h"
#include "tests/menuscene/MenuSceneFixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A box on the screen in pixels from the lower-left corner.
struct ScreenBox {
    // The zero defaults make an unset box empty, with width and height 0, which the size checks
    // below read as nothing drawn.
    float left = 0, bottom = 0, right = 0, top = 0;
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
};

// Gives the smallest upright box round the vertices. Points (10, 5), (30, 5) and (30, 25) give
// left 10, bottom 5, right 30, top 25. No vertices give the zero box.
ScreenBox BoxOf(const std::vector<DrawVertex>& vertices) {
    ScreenBox box;
    if (vertices.empty()) return box;
    // The box starts at the first vertex and not at zero, or every box would be stretched to the
    // screen's lower-left corner.
    box = {vertices[0].screen.x, vertices[0].screen.y, vertices[0].screen.x, vertices[0].screen.y};
    for (const DrawVertex& v : vertices) {
        box.left = std::min(box.left, v.screen.x);
        box.right = std::max(box.right, v.screen.x);
        box.bottom = std::min(box.bottom, v.screen.y);
        box.top = std::max(box.top, v.screen.y);
    }
    return box;
}

// Whether object lies at or below ancestor.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    // Climbs from object itself to the root, so an object counts as under itself. A null object
    // skips the loop and gives false, which lets callers pass a command that has no object.
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) return true;
    }
    return false;
}

// A PNG read back as RGBA rows from the top.
struct Picture : testing::golden::Picture {
    // The share of pixels in box (lower-left origin, as the draw list counts) whose three
    // channels are all at least 235: what a plain white box is made of.
    float WhiteShare(const ScreenBox& box) const {
        int white = 0, all = 0;
        // The casts cut off fractions, and top and right are left out: a box from 10.6 to 14.2
        // covers pixels 10 to 13.
        for (int y = static_cast<int>(box.bottom); y < static_cast<int>(box.top); ++y) {
            for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x) {
                // Pixels off the picture go into neither count, so the share is that of the
                // visible part alone.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                // The box counts rows from the bottom and the picture stores them from the top. In
                // a picture 1080 high, y = 0 is row 1079. Each pixel takes four bytes.
                const std::uint8_t* px =
                    &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
                ++all;
                if (px[0] >= 235 && px[1] >= 235 && px[2] >= 235) ++white;
            }
        }
        // A box without a single pixel on the picture gives 0 instead of dividing by zero. A
        // caller that needs the box to be on screen has to check that separately.
        return all > 0 ? static_cast<float>(white) / static_cast<float>(all) : 0;
    }
};

// The braces fill the base part of this Picture from the file, which has to be written before this
// call.
Picture Load(const fs::path& file) {
    return {testing::golden::LoadWritten(file)};
}

// The tests share one pattern: start the menu, reach a screen through the Open helpers, then
// examine a draw list or a picture. BuildDrawList() is called anew for each look, so a list
// describes the moment it was built and has to be rebuilt after further frames or taps.
class MenuScreensDrawnTest : public testing::MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        engine.RegisterScene(1, [] {});
    }

    // Dereferences the singleton unchecked, so it is for use after StartMenu().
    UIMenuManager& Menu() { return *UIMenuManager::single.get(); }

    // The drawn labels (with the text they show) of this frame.
    static std::vector<const Text*> DrawnLabels() {
        // The collected pointers lead to the scene's own Text components and not into the draw
        // list, so they stay usable after the temporary list is gone.
        std::vector<const Text*> labels;
        for (const DrawCommand& c : BuildDrawList()) {
            if (c.kind == DrawCommand::Kind::Label && c.label != nullptr) labels.push_back(c.label);
        }
        return labels;
    }
    // Compares the whole string, line breaks included; a label that merely contains the text does
    // not count.
    static bool DrawsText(const std::string& text) {
        for (const Text* label : DrawnLabels()) {
            if (label->text == text) return true;
        }
        return false;
    }
    // The result points into list, so the caller has to keep that list in a variable for as long
    // as it uses the command. The first match wins, and null means the label is not drawn.
    static const DrawCommand* CommandOf(const Text* label, const std::vector<DrawCommand>& list) {
        for (const DrawCommand& c : list) {
            if (c.kind == DrawCommand::Kind::Label && c.label == label) return &c;
        }
        return nullptr;
    }
    // The drawn commands of some area showing texture, within where when given.
    static int CommandsShowing(const std::shared_ptr<Texture>& texture,
                               const ScreenBox* where = nullptr) {
        int count = 0;
        for (const DrawCommand& c : BuildDrawList()) {
            // A null texture counts nothing; without this check it would match every command that
            // has no texture.
            if (!texture || c.texture != texture) continue;
            const ScreenBox box = BoxOf(c.vertices);
            // A command squeezed below one pixel, as under an object scaled to zero, cannot be
            // seen and is not counted.
            if (box.Width() < 1 || box.Height() < 1) continue;
            // The command has to lie wholly inside where; one pixel of slack on each side absorbs
            // rounding.
            if (where != nullptr && (box.left < where->left - 1 || box.right > where->right + 1 ||
                                     box.bottom < where->bottom - 1 || box.top > where->top + 1)) {
                continue;
            }
            ++count;
        }
        return count;
    }
    // Projects the corners of the object's layout rectangle through the main camera. The box says
    // where the object lies, not that it is drawn, so a hidden object has one too.
    static ScreenBox BoxOfObject(GameObject& object) {
        const auto corners = RectTransform::Of(&object)->GetWorldCorners();
        std::vector<DrawVertex> vertices;
        for (const Vector3& corner : corners) {
            vertices.push_back({Camera::main()->WorldToScreenPoint(corner).XY(), {}});
        }
        return BoxOf(vertices);
    }

    // Capture reports success with an empty string. The check is an EXPECT because a function that
    // returns a value cannot use ASSERT, so Load runs even after a failed capture. The name
    // becomes the file name and should differ between shots of one test.
    Picture Shot(const std::string& name) {
        const fs::path file = shots.Path() / (name + ".png");
        EXPECT_EQ(camera.Capture(file), "");
        return Load(file);
    }

    // Waits for both signs that the change is over: the main menu is no longer started and the
    // list of cards has grown to exactly full scale. A tap sent earlier could meet a card still on
    // the move.
    void OpenSelection() {
        Tap(Find("MenuPanel/StartGame"));
        ASSERT_TRUE(runner.RunUntil(
            [&] { return !Menu().isStarted && Menu().girlsList->transform().localScale.x == 1.0f; },
            600))
            << "the selection never opened";
    }
    // A failed ASSERT in OpenSelection() leaves only that helper, and this one goes on, so the
    // first failure reported is the one to look at. The window has to be both open and at rest
    // before its levels are tapped.
    LevelsWindowManager& OpenLevels() {
        OpenSelection();
        Tap(Find("CharPanel/GirlsList/Card1/WhiteZone/Choose"));
        LevelsWindowManager* levels = Menu().levelsManager.get();
        EXPECT_TRUE(
            runner.RunUntil([&] { return levels->Status() && !levels->IsAnimating(); }, 600));
        // The choose label has given way to the mark.
        runner.RunFrames(30);
        return *levels;
    }
    // Levels are numbered from 1 and the elements from 0: level 1 is element 0. The number has to
    // be at least 1, since 0 would wrap to a huge index.
    GameObject* Level(LevelsWindowManager& levels, int number) {
        return levels.LevelElements()[static_cast<std::size_t>(number - 1)]->gameObject();
    }
    // Walks the whole way from the main menu: selection, first card, level 1, start button. It
    // relies on the guide being shown at that start, and returns while page 1 may still be
    // changing, so callers go on with WaitForPage().
    UserGuide& OpenGuide() {
        LevelsWindowManager& levels = OpenLevels();
        Tap(Level(levels, 1));
        Tap(Find(std::string("LevelsPanel/") + MenuScene::levelStartName));
        UserGuide* guide = Menu().userGuide.get();
        EXPECT_TRUE(menuGuideShown());
        return *guide;
    }
    bool menuGuideShown() { return Menu().userGuidePanel->activeSelf(); }
    // Takes the page counted from 0. The number alone is not enough, as it may already match while
    // the change is still running. Returns false when the limit runs out.
    bool WaitForPage(UserGuide& guide, int page) {
        return runner.RunUntil([&] { return guide.CurrentPage() == page && !guide.IsChanging(); },
                               600);
    }
    // Opens a main-menu window by its button and waits until it has grown in.
    void OpenWindow(const char* button) {
        Tap(Find(std::string("MenuPanel/MenuButtons/") + button));
        ActionWindowsManager* windows = Menu().actionWindowsManager.get();
        ASSERT_TRUE(runner.RunUntil([&] { return !windows->isAnimatingWindow; }, 600));
        // The second wait catches an animation that begins only a frame or two after the first
        // wait has ended.
        runner.RunFrames(2);
        ASSERT_TRUE(runner.RunUntil([&] { return !windows->isAnimatingWindow; }, 600));
    }
    // Goes through the selection, so it has to start from the main menu. The photo caption
    // reaching full opacity is taken as the sign that the profile is in; the pointer is read anew
    // on each pass and may still be null.
    void OpenProfile() {
        OpenSelection();
        Tap(Find("CharPanel/GirlsList/Card1/Body/Avatar/About"));
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                Text* photos = Menu().photosText.get();
                return photos != nullptr && photos->color.a >= 1.0f;
            },
            900))
            << "the profile never opened";
        // Time for whatever still moves after the caption has faded in.
        runner.RunFrames(120);
    }

    testing::TempFolder shots{"velmora-menuscreens"};
    PngScreenshot camera;
};

TEST_F(MenuScreensDrawnTest, TheTitleKeepsItsMarginFromTheScreensLeftEdge) {
    StartMenu();
    GameObject* title = Find("MenuPanel/Title");
    ASSERT_NE(title, nullptr);
    const std::vector<DrawCommand> list = BuildDrawList();
    const DrawCommand* drawn = CommandOf(title->GetComponent<Text>(), list);
    ASSERT_NE(drawn, nullptr) << "the title is drawn";
    // The margin of 48 belongs to a canvas 1920 wide and scales with the screen: 24 pixels at a
    // width of 960, 64 at 2560.
    const float scale = static_cast<float>(Screen::width()) / 1920.0f;
    EXPECT_GE(BoxOf(drawn->vertices).left, 48 * scale);
}

// The menu keeps to the height of its reference canvas: a screen wider than 16:9 gives it room
// at the sides, and nothing of it is pushed off the top or the bottom.
TEST_F(MenuScreensDrawnTest, OnAnUltrawideScreenEveryDrawnTextStaysOnTheScreen) {
    // The destructor puts the default size back on every way out, a failed ASSERT included, so
    // later tests do not inherit the wide screen. The object is made before StartMenu() so that
    // the menu starts at the wide size.
    struct ScreenSize {
        ScreenSize(int w, int h) { Screen::SetSize(w, h); }
        ~ScreenSize() { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }
    } wide(2560, 1080);
    StartMenu();
    // Gathers the names of the labels that stick out, so comparing with an empty list prints the
    // offenders. Empty texts and boxes under one pixel are passed over, as nothing of them can be
    // seen.
    auto offScreen = [](const std::string& screen) {
        std::vector<std::string> out;
        for (const DrawCommand& c : BuildDrawList()) {
            if (c.kind != DrawCommand::Kind::Label || c.label->text.empty()) continue;
            const ScreenBox box = BoxOf(c.vertices);
            if (box.Width() < 1 || box.Height() < 1) continue;
            if (box.left < 0 || box.bottom < 0 || box.right > static_cast<float>(Screen::width()) ||
                box.top > static_cast<float>(Screen::height())) {
                out.push_back(screen + ": " + c.label->gameObject()->name());
            }
        }
        return out;
    };
    EXPECT_EQ(offScreen("main menu"), std::vector<std::string>{});
    OpenWindow("Info");
    EXPECT_EQ(offScreen("info"), std::vector<std::string>{});
    // The info window has to be gone before the start button is tapped, because an open window
    // keeps taps from the menu behind it.
    Tap(Find("InfoWindow/Close"));
    ActionWindowsManager* windows = Menu().actionWindowsManager.get();
    ASSERT_TRUE(runner.RunUntil([&] { return !windows->isAnimatingWindow; }, 600));
    OpenLevels();
    EXPECT_EQ(offScreen("level window"), std::vector<std::string>{});
}

// Follows the two notes through three states: before a tap, after a tap on an open level and after
// one on a locked level. They take turns, so each tap is checked for what it hides as well as for
// what it shows.
TEST_F(MenuScreensDrawnTest, TheLockNoteShowsOnlyAfterATapOnALockedLevelAndTheRewardNamesItsCoins) {
    StartMenu();
    LevelsWindowManager& levels = OpenLevels();
    const Text* lockNote = Menu().lockLevelObj->GetComponentInChildren<Text>(true);
    ASSERT_NE(lockNote, nullptr);
    ASSERT_EQ(lockNote->text, "This level is locked,\ngo through previous");
    // Looks for the component itself and not its text, so another label with the same words cannot
    // stand in for it.
    auto drawn = [](const Text* label) {
        const std::vector<const Text*> labels = DrawnLabels();
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    EXPECT_FALSE(drawn(lockNote)) << "no tap yet";

    Tap(Level(levels, 1));
    EXPECT_FALSE(drawn(lockNote)) << "level 1 is open";
    EXPECT_TRUE(DrawsText("For completing this level you will receive:"));
    // The reward note is followed by what the first win pays.
    GameObject* reward = Menu().notReachLevelObj->FindChild("Reward");
    ASSERT_NE(reward, nullptr);
    // Read after the tap on level 1, when the reward note is on the screen.
    const Text* amount = reward->GetComponentInChildren<Text>();
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(drawn(amount));
    EXPECT_EQ(amount->text, "5");

    Tap(Level(levels, 2));
    EXPECT_TRUE(drawn(lockNote)) << "level 2 is locked on a first start";
    EXPECT_FALSE(drawn(amount));
}

// OpenLevels() has already chosen the first card, so the mark is expected to be in place without a
// further tap.
TEST_F(MenuScreensDrawnTest, TheChosenCardShowsATickWhereItsChooseLabelWas) {
    StartMenu();
    OpenLevels();
    GameObject* tick = Find("CharPanel/GirlsList/Card1/WhiteZone/Choose/ChosenMark/Tick");
    ASSERT_NE(tick, nullptr);
    Image* image = tick->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite && image->sprite->texture());
    EXPECT_FALSE(image->sprite->texture()->pixels().empty()) << "a painted tick";
    const ScreenBox mark = BoxOfObject(*tick->parent());
    // Exactly one: 0 would mean the tick is missing or sticks out of its mark, 2 that it is drawn
    // twice.
    EXPECT_EQ(CommandsShowing(image->sprite->texture(), &mark), 1);
}

TEST_F(MenuScreensDrawnTest, AClosedLevelWindowDrawsNothingOverTheCardsOrTheMainMenu) {
    StartMenu();
    OpenLevels();
    const std::shared_ptr<Sprite> locked = UIMenuManager::GetLockLevelSprite();
    const std::shared_ptr<Sprite> open = UIMenuManager::GetUnlockLevelSprite();
    ASSERT_TRUE(locked && locked->texture());
    // Shows that the count can find these textures at all; without it the zeros expected below
    // would prove nothing.
    ASSERT_GT(CommandsShowing(locked->texture()), 0) << "the open window shows its buttons";

    GameObject* panel = Menu().levelsPanel.get();
    // Counts in two ways: labels by their place under the panel, level buttons by their textures
    // wherever they are drawn. One command may be counted twice, which does no harm as only zero
    // is expected.
    auto panelDrawn = [&] {
        int count = 0;
        for (const DrawCommand& c : BuildDrawList()) {
            if (c.kind == DrawCommand::Kind::Label && IsUnder(c.label->gameObject(), panel))
                ++count;
            if (c.texture && (c.texture == locked->texture() || c.texture == open->texture()))
                ++count;
        }
        return count;
    };
    // Back: the window closes and the other cards grow back.
    Tap(Find("CharPanel/Back"));
    LevelsWindowManager* levels = Menu().levelsManager.get();
    ASSERT_TRUE(runner.RunUntil([&] { return !levels->Status() && !levels->IsAnimating(); }, 600));
    // The wait above covers the level window alone; these frames let the cards finish growing.
    runner.RunFrames(60);
    EXPECT_EQ(panelDrawn(), 0) << "over the cards";
    // A tap where a hidden level button lies does not choose it.
    const ScreenBox hidden = BoxOfObject(*levels->LevelElements()[3]->gameObject());
    // Taps the middle of the fourth level's rectangle directly by position. Were the hidden button
    // still to react, the lock note would appear or currLevel would be set.
    input->Tap({(hidden.left + hidden.right) / 2, (hidden.bottom + hidden.top) / 2});
    runner.RunFrames(2);
    EXPECT_FALSE(Menu().lockLevelObj->activeSelf());
    EXPECT_EQ(LevelElement::currLevel.get(), nullptr);

    // The same button leads back in two steps: first from the level window to the cards, now from
    // the cards to the main menu.
    Tap(Find("CharPanel/Back"));
    ASSERT_TRUE(runner.RunUntil([&] { return Menu().isStarted; }, 600));
    runner.RunFrames(60);
    EXPECT_EQ(panelDrawn(), 0) << "over the main menu";
}

// In both languages of the text tables.
class GuidePagesDrawnTest : public MenuScreensDrawnTest,
                            public ::testing::WithParamInterface<Language> {};

// Goes through the four pages in order. On each it checks three things: the texts exist, their
// areas in the picture are not mostly white, and the dots mark one current page.
TEST_P(GuidePagesDrawnTest, EveryGuidePageShowsItsTextsOnTheirBackingNeverAsWhiteBoxes) {
    StartMenu();
    // The language changes after the menu has started and before the guide opens, so the guide has
    // to follow a change made while the menu is running.
    LocalizationManager::TurnLang(GetParam());
    UserGuide& guide = OpenGuide();
    GameObject* panel = Menu().userGuidePanel.get();
    GameObject* next = panel->FindChild(MenuScene::guideNextName);
    ASSERT_NE(next, nullptr);
    // The guide counts pages from 0 while the object names count from 1: page 0 is \"Page1\" and
    // its shot is guide-1.
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(WaitForPage(guide, page)) << "page " << page + 1;
        const std::string n = std::to_string(page + 1);
        const Picture shot = Shot("guide-" + n);
        for (const char* holder : {"Title", "Text1", "Text2", "Text3"}) {
            GameObject* object = panel->FindChild("Page" + n + "/" + holder);
            ASSERT_NE(object, nullptr) << holder;
            const Text* text = object->GetComponentInChildren<Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->text.empty()) << "page " << n << " " << holder;
            // One known title per language proves that the change of language reached the guide;
            // the other texts are only required not to be empty.
            if (page == 0 && std::string(holder) == "Title") {
                EXPECT_EQ(text->text,
                          GetParam() == Language::English ? "Game move" : "Игровой ход");
            }
            // The limit of a quarter leaves room for light strokes of the letters, while a plain
            // white box would come close to 1.
            EXPECT_LT(shot.WhiteShare(BoxOfObject(*object)), 0.25f)
                << "page " << n << " " << holder << " is drawn as a white box";
        }
        // Every page dot stays drawn as a ring; only the current one's centre is filled.
        int rings = 0, filled = 0;
        const std::vector<DrawCommand> list = BuildDrawList();
        for (int dot = 1; dot <= 4; ++dot) {
            GameObject* ring = panel->FindChild("Dots/Dot" + std::to_string(dot));
            ASSERT_NE(ring, nullptr);
            const ScreenBox box = BoxOfObject(*ring);
            const ScreenBox centre = BoxOfObject(*ring->GetChild(0));
            for (const DrawCommand& c : list) {
                if (c.kind != DrawCommand::Kind::Triangles || c.vertices.empty()) continue;
                const ScreenBox drawn = BoxOf(c.vertices);
                // A ring is known by its place: width, left and top edge all agree with the dot's
                // rectangle to within a pixel.
                if (std::fabs(drawn.Width() - box.Width()) < 1 &&
                    std::fabs(drawn.left - box.left) < 1 && std::fabs(drawn.top - box.top) < 1) {
                    ++rings;
                }
                // A filled centre is a smaller shape in the middle of the dot. The sum of two
                // edges is twice the middle, so a limit of 2 allows one pixel off centre: edges
                // 100 and 120 against 100.5 and 120.5 give 220 and 221, which passes. The upper
                // limit on the width keeps the ring itself from being counted.
                if (drawn.Width() > centre.Width() * 0.5f &&
                    std::fabs((drawn.left + drawn.right) - (centre.left + centre.right)) < 2 &&
                    std::fabs((drawn.top + drawn.bottom) - (centre.top + centre.bottom)) < 2 &&
                    drawn.Width() < box.Width() - 1) {
                    ++filled;
                }
            }
        }
        EXPECT_EQ(rings, 4) << "page " << n;
        EXPECT_EQ(filled, 1) << "page " << n;
        // The fourth page is the last one checked, so no tap follows it.
        if (page < 3) Tap(next);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GuidePagesDrawnTest,
                         ::testing::Values(Language::English, Language::Russian),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // Ends the test names in the language instead of an index. GoogleTest
                             // allows only letters, digits and underscores here.
                             return info.param == Language::English ? "English" : "Russian";
                         });

// Relies on the list being in drawing order, where a later command lies over an earlier one. It
// looks for the level window's title first and then for a cover among the commands after it.
TEST_F(MenuScreensDrawnTest, TheGuideHidesTheLevelWindowBehindIt) {
    StartMenu();
    UserGuide& guide = OpenGuide();
    ASSERT_TRUE(WaitForPage(guide, 0));
    // The level window's title lies beside the guide's panel; the guide dims it away.
    GameObject* levelTitle = Menu().levelZoneRect->FindChild("Title");
    ASSERT_NE(levelTitle, nullptr);
    const std::vector<DrawCommand> list = BuildDrawList();
    const ScreenBox title = BoxOfObject(*levelTitle);
    bool covered = false;
    bool pastTitle = false;
    for (const DrawCommand& c : list) {
        if (c.kind == DrawCommand::Kind::Label && c.label == levelTitle->GetComponent<Text>()) {
            pastTitle = true;
            continue;
        }
        // Whatever comes before the title lies under it and cannot hide it; whatever is less than
        // 90 percent opaque would let it show through.
        if (!pastTitle || c.kind != DrawCommand::Kind::Triangles || c.color.a < 0.9f) continue;
        const ScreenBox over = BoxOf(c.vertices);
        // One single command has to cover the whole title; several patches side by side do not
        // count.
        if (over.left <= title.left && over.right >= title.right && over.bottom <= title.bottom &&
            over.top >= title.top) {
            covered = true;
        }
    }
    // Without this check a closed level window would look the same as one with no cover.
    EXPECT_TRUE(pastTitle) << "the level window stays open under the guide";
    EXPECT_TRUE(covered) << "a nearly opaque backing lies over the level window";
}

TEST_F(MenuScreensDrawnTest, TheSettingsSwitchesShowTheirPositionFromTheStart) {
    StartMenu();
    OpenWindow("Settings");
    for (const char* name : {"SettingsWindow/MusicToggle", "SettingsWindow/LangToggle"}) {
        GameObject* toggle = Find(name);
        ASSERT_NE(toggle, nullptr) << name;
        // The order of the children matters here: the switch's first child is the picture, whose
        // children are the on label and then the off label.
        GameObject* picture = toggle->GetChild(0);
        const Text* on = picture->GetChild(0)->GetComponent<Text>();
        const Text* off = picture->GetChild(1)->GetComponent<Text>();
        // The bytes 1D, 93 and BA are 29, 147 and 186, so the channels are about 0.114, 0.576 and
        // 0.729. The tolerance of 0.01 is some two and a half steps of 255.
        const Color accent{0x1D / 255.0f, 0x93 / 255.0f, 0xBA / 255.0f, 1};
        EXPECT_NEAR(on->color.r, accent.r, 0.01f) << name;
        EXPECT_NEAR(on->color.g, accent.g, 0.01f) << name;
        EXPECT_NEAR(on->color.b, accent.b, 0.01f) << name;
        EXPECT_EQ(off->color, Color::White()) << name;
        // The switch's picture is painted and lit on the on side.
        Image* image = picture->GetComponent<Image>();
        ASSERT_TRUE(image->sprite && image->sprite->texture()) << name;
        const Texture& texture = *image->sprite->texture();
        ASSERT_FALSE(texture.pixels().empty());
        // Reads one pixel of the middle row and adds its three channels, giving 0 to 765. For a
        // texture 200 wide, u = 0.25 reads column 50. The clamp keeps u = 1 on the last column
        // instead of one past it.
        auto brightness = [&](float u) {
            const int x = std::clamp(static_cast<int>(u * texture.width()), 0, texture.width() - 1);
            const std::uint8_t* px =
                &texture.pixels()
                     [(static_cast<std::size_t>(texture.height() / 2) * texture.width() + x) * 4];
            return px[0] + px[1] + px[2];
        };
        // A lead of 200 out of 765 asks for a clear difference, so slight shading would not pass
        // for a lit half.
        EXPECT_GT(brightness(0.25f), brightness(0.75f) + 200) << name << ": the on half is lit";
        const ScreenBox place = BoxOfObject(*toggle);
        EXPECT_EQ(CommandsShowing(image->sprite->texture(), &place), 1) << name;
    }
}

// Pairs each reward with the name of its rank by position: same top edge, further to the right.
// All positions come from one list, so they belong to the same moment.
TEST_F(MenuScreensDrawnTest, TheStatisticWindowShowsTheRewardsBesideTheRanks) {
    StartMenu();
    OpenWindow("Rating");
    const std::vector<DrawCommand> list = BuildDrawList();
    GameObject* window = Find("StatisticWindow");
    ASSERT_NE(window, nullptr);
    for (int rank = 1; rank <= 6; ++rank) {
        GameObject* reward = window->FindChild("Reward" + std::to_string(rank));
        ASSERT_NE(reward, nullptr) << rank;
        const Text* text = reward->GetComponent<Text>();
        EXPECT_FALSE(text->text.empty());
        const DrawCommand* drawn = CommandOf(text, list);
        ASSERT_NE(drawn, nullptr) << "reward " << rank << " is drawn";
        // On the line of its rank's name.
        static const char* const names[] = {"rankLegendText",  "rankMasterText",
                                            "rankProText",     "rankAmateurText",
                                            "rankStudentText", "rankUnderdogText"};
        // The names are listed in rank order, so rank 1 takes entry 0. A change of order in the
        // window has to be made in that list too.
        GameObject* name = window->FindChild(names[rank - 1]);
        ASSERT_NE(name, nullptr);
        const DrawCommand* nameDrawn = CommandOf(name->GetComponent<Text>(), list);
        ASSERT_NE(nameDrawn, nullptr);
        EXPECT_NEAR(BoxOf(drawn->vertices).top, BoxOf(nameDrawn->vertices).top, 1);
        EXPECT_GT(BoxOf(drawn->vertices).left, BoxOf(nameDrawn->vertices).left);
    }
    EXPECT_TRUE(DrawsText("Rating system will be implemented in full version of a game."));
}

TEST_F(MenuScreensDrawnTest, TheStatisticWindowCaptionsItsAverageInTheCurrentLanguage) {
    StartMenu();
    OpenWindow("Rating");
    GameObject* window = Find("StatisticWindow");
    ASSERT_NE(window, nullptr);
    // Both labels are looked up once and used again after the window has been closed and reopened,
    // which works because closing shrinks the window to scale 0 and does not destroy it.
    const Text* caption = window->FindChild("AverageCaption")->GetComponent<Text>();
    const Text* average = window->FindChild("Average")->GetComponent<Text>();
    EXPECT_TRUE(DrawsText("Average score"));
    {
        const std::vector<DrawCommand> list = BuildDrawList();
        const DrawCommand* captionDrawn = CommandOf(caption, list);
        const DrawCommand* averageDrawn = CommandOf(average, list);
        ASSERT_NE(captionDrawn, nullptr);
        ASSERT_NE(averageDrawn, nullptr);
        // On the average's line, before it.
        EXPECT_NEAR(BoxOf(captionDrawn->vertices).top, BoxOf(averageDrawn->vertices).top, 1);
        EXPECT_LE(BoxOf(captionDrawn->vertices).left, BoxOf(averageDrawn->vertices).left);
    }
    // A change of language rewrites it, and back.
    Tap(window->FindChild("Close"));
    // Scale 0 alone is not enough: the animation flag has to be down as well, or the next opening
    // could fall into the end of this closing.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            return window->transform().localScale.x == 0.0f &&
                   !Menu().actionWindowsManager->isAnimatingWindow;
        },
        600));
    // This change happens while the window is closed and is checked after it reopens; the change
    // back happens while it is open and gets a single frame to show.
    LocalizationManager::TurnLang(Language::Russian);
    OpenWindow("Rating");
    EXPECT_EQ(caption->text, "Средний счёт");
    EXPECT_TRUE(DrawsText("Средний счёт"));
    EXPECT_FALSE(DrawsText("Average score"));
    LocalizationManager::TurnLang(Language::English);
    runner.RunFrames(1);
    EXPECT_EQ(caption->text, "Average score");
}

TEST_F(MenuScreensDrawnTest, AnOpenMenuWindowHidesTheWholeMenuBehindItAndKeepsItsButtonsFromTaps) {
    StartMenu();
    // What the layout check takes for a panel that hides what lies under it.
    constexpr float hidingAlpha = 0.8f;
    const Vector2 screen{static_cast<float>(Camera::main()->pixelWidth()),
                         static_cast<float>(Camera::main()->pixelHeight())};
    GameObject* backdrop = Find("WindowBackdrop");
    ASSERT_NE(backdrop, nullptr);
    GameObject* menuPanel = Find("MenuPanel");
    ASSERT_NE(menuPanel, nullptr);
    // Finds the backing by the object that owns the drawn graphic. The result points into the list
    // passed in, so that list has to outlive its use.
    auto backdropDrawn = [&](const std::vector<DrawCommand>& list) -> const DrawCommand* {
        for (const DrawCommand& c : list) {
            if (c.graphic != nullptr && c.graphic->gameObject() == backdrop) return &c;
        }
        return nullptr;
    };
    struct Case {
        const char* button;
        const char* window;
        // A main-menu button that lies under the window's backing, and the window it opens.
        const char* hiddenButton;
        // Position in isWindowsShown(): the cases below use 0 for Settings and 1 for Rating.
        int hiddenWindow;
    };
    // The hidden button always belongs to another window than the open one, so a tap that got
    // through would show up as a second window.
    for (const Case& c : {Case{"Settings", "SettingsWindow", "Rating", 1},
                          Case{"Rating", "StatisticWindow", "Settings", 0},
                          Case{"Info", "InfoWindow", "Settings", 0}}) {
        SCOPED_TRACE(c.window);
        // The list here is a temporary, which is fine because the result is only compared with
        // null and not followed.
        ASSERT_EQ(backdropDrawn(BuildDrawList()), nullptr) << "no backing while no window is out";
        OpenWindow(c.button);
        runner.RunFrames(30);
        GameObject* window = Find(c.window);
        ASSERT_NE(window, nullptr);
        const std::vector<DrawCommand> list = BuildDrawList();
        const DrawCommand* backing = backdropDrawn(list);
        ASSERT_NE(backing, nullptr) << "the open window has its backing";
        const ScreenBox box = BoxOf(backing->vertices);
        EXPECT_LE(box.left, 0.5f);
        EXPECT_LE(box.bottom, 0.5f);
        EXPECT_GE(box.right, screen.x - 0.5f);
        EXPECT_GE(box.top, screen.y - 0.5f);
        EXPECT_GE(backing->color.a, hidingAlpha);
        // Over every text of the main menu, under every part of the window.
        bool backingSeen = false;
        for (const DrawCommand& command : list) {
            // Compares addresses, which works because the loop walks the very list that backing
            // points into.
            if (&command == backing) {
                backingSeen = true;
                continue;
            }
            // A command without a graphic gives a null object, for which IsUnder() is false, so
            // both order checks pass it over.
            const GameObject* object =
                command.graphic != nullptr ? command.graphic->gameObject() : nullptr;
            if (IsUnder(object, menuPanel)) {
                EXPECT_FALSE(backingSeen) << "a menu part over it";
            }
            if (IsUnder(object, window)) {
                EXPECT_TRUE(backingSeen) << "a window part under it";
            }
        }
        // A tap on the hidden menu, on a part of a button that the window leaves uncovered,
        // does nothing.
        GameObject* hidden = Find(std::string("MenuPanel/MenuButtons/") + c.hiddenButton);
        ASSERT_NE(hidden, nullptr);
        const ScreenBox hiddenBox = BoxOfObject(*hidden);
        // Ten pixels in from the button's left edge, at half its height: left 100, bottom 400 and
        // top 460 give (110, 430). The next check makes sure that the window does not cover this
        // point, since a tap on the window itself would prove nothing.
        const Vector2 uncovered{hiddenBox.left + 10, (hiddenBox.bottom + hiddenBox.top) * 0.5f};
        ASSERT_LT(uncovered.x, BoxOfObject(*window).left) << "the point lies beside the window";
        input->Tap(uncovered);
        runner.RunFrames(30);
        EXPECT_FALSE(Menu().actionWindowsManager->isWindowsShown()[c.hiddenWindow]);

        Tap(window->FindChild("Close"));
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                return window->transform().localScale.x == 0.0f &&
                       !Menu().actionWindowsManager->isAnimatingWindow;
            },
            600));
        // The backing is looked for only after these extra frames, so it may go a little later
        // than the window.
        runner.RunFrames(30);
        EXPECT_EQ(backdropDrawn(BuildDrawList()), nullptr) << "the backing has gone with it";
    }
}

TEST_F(MenuScreensDrawnTest, TheInfoWindowGivesTheContactAndTheMusicCreditAfterTheirCaptions) {
    StartMenu();
    OpenWindow("Info");
    // The expected texts come from the menu's own data, so a changed contact or credit needs no
    // change here.
    const MenuSceneData::Result data = MenuSceneData::Load();
    ASSERT_TRUE(data.Ok()) << data.Error();
    // An empty text has to be ruled out first, because DrawsText() could match it with a label
    // that has no words.
    ASSERT_FALSE(data.Value().contacts.empty());
    ASSERT_FALSE(data.Value().musicCredit.empty());
    EXPECT_TRUE(DrawsText("Contacts with developers:"));
    EXPECT_TRUE(DrawsText(data.Value().contacts));
    EXPECT_TRUE(DrawsText("Music:"));
    EXPECT_TRUE(DrawsText(data.Value().musicCredit));
    // The text about the game has a box of its own, taller than one line.
    GameObject* about = Find("InfoWindow/AboutText");
    ASSERT_NE(about, nullptr);
    const Text* text = about->GetComponent<Text>();
    // Both sizes are in layout units and not in screen pixels: a font size of 30 asks for a box
    // higher than 120.
    EXPECT_GT(RectTransform::Of(about)->rect().height, text->fontSize * 4.0f);
}

// There is one table, which moves between the card and the profile. The same Text pointer is
// therefore looked for on both screens.
TEST_F(MenuScreensDrawnTest, TheProfileShowsTheSensitivityTableAndTheCardGetsItBack) {
    StartMenu();
    OpenProfile();
    GameObject* zone = Menu().firstZoneRect.get();
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->ChildCount(), 1u) << "the table lies in the profile";
    const Text* table = zone->GetChild(0)->GetComponent<Text>();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->text.empty());
    std::vector<DrawCommand> list = BuildDrawList();
    const DrawCommand* drawn = CommandOf(table, list);
    ASSERT_NE(drawn, nullptr) << "the table is drawn in the profile";
    const ScreenBox box = BoxOf(drawn->vertices);
    EXPECT_GT(box.Width(), 100);
    EXPECT_GT(box.Height(), 100);

    // Only the centred album card shows its texts.
    GameObject* photos = Menu().photosHolder.get();
    ASSERT_NE(photos, nullptr);
    ASSERT_GT(photos->ChildCount(), 1u);
    int cardsWithTexts = 0;
    for (std::size_t i = 0; i < photos->ChildCount(); ++i) {
        GameObject* card = photos->GetChild(i);
        bool any = false;
        for (const DrawCommand& c : list) {
            // One drawn label anywhere below the card is enough to count it.
            any =
                any || (c.kind == DrawCommand::Kind::Label && IsUnder(c.label->gameObject(), card));
        }
        cardsWithTexts += any ? 1 : 0;
    }
    // At most one; a centred card without texts passes as well.
    EXPECT_LE(cardsWithTexts, 1);

    // Back: the table returns to the card, drawn at a size, over a strip that is not white.
    Tap(Find("CharPanel/Back"));
    // The profile's zone being empty again is the sign that the table has left it; the frames
    // after that let the card settle.
    ASSERT_TRUE(runner.RunUntil([&] { return zone->ChildCount() == 0; }, 900));
    runner.RunFrames(240);
    // Replacing the list leaves the old command pointer dangling, so drawn has to be looked up
    // again before it is used.
    list = BuildDrawList();
    drawn = CommandOf(table, list);
    ASSERT_NE(drawn, nullptr) << "the table is drawn on the card";
    EXPECT_GT(BoxOf(drawn->vertices).Height(), 100);
    GameObject* strip = Find("CharPanel/GirlsList/Card1/WhiteZone");
    ASSERT_NE(strip, nullptr);
    ScreenBox stripBox = BoxOfObject(*strip);
    // The strip's corners, beside the choose button.
    stripBox.right = stripBox.left + 60;
    const Picture shot = Shot("card-after-profile");
    // The box is now the leftmost 60 pixels of the strip at its full height, and at most one pixel
    // in twenty there may be near white.
    EXPECT_LT(shot.WhiteShare(stripBox), 0.05f);
}

}  // namespace
}  // namespace velmora
