// The girl's profile and photo album on the headless engine: the album's cards for each
// unlock kind and its counters, damaged records, purchases, the full view and leaving.
#include <string>
#include <vector>

#include "ProfileScene.h"

namespace velmora::menu_parts_test {
namespace {

// Opens the first card's profile on a full set of UI objects and reads back what the album shows.
// SetUp builds the objects closed and clear, with recorded callouts; OpenAlbum runs Setup and
// ShowCharInfo(0) and waits for the album, so a saved record or coin balance must be stored before
// it. Describe and Album turn the photo cards into short words to compare with, relying on the
// child order of PhotoCard. A test that opens the album again first clicks back, waits for the
// info panel to close and runs one more frame, so the old cards are gone.
class ProfileTest : public MenuPartsTest {
protected:
    void SetUp() override {
        // Has to come first: it installs the fresh store and creates the default save data that
        // the rest reads.
        MenuPartsTest::SetUp();
        MakeLocalization();
        EpisodeTables first = Shipped("MirelEp1");
        // The first secret combination uses tools 0, 2 and 4.
        first.photosCombs = {"024/1", "222/4"};
        MakeCards(std::move(first));

        GameObject* canvas = UiObject("Profile", nullptr);
        Rect(canvas)->SetSizeDelta({1920, 1080});
        back = UiObject("Back", canvas)->AddComponent<Button>();
        chooseGirlTextBack = UiObject("ChooseGirlText", canvas);
        coins = UiObject("Coins", canvas)->AddComponent<Text>();

        GameObject* info = UiObject("InfoPanel", canvas);
        Rect(info)->SetSizeDelta({1920, 1080});
        objects.infoPanel = info;
        // The offset is taken from the right edge of the 1920 wide panel, so the first zone is
        // 1920 - 1400 = 520 wide, the second 1020 and the third 1320.
        objects.firstZoneRect = Zone("FirstZone", info, {-1400, 0});
        objects.secondZoneRect = Zone("SecondZone", info, {-900, 0});
        GameObject* third = Zone("ThirdZone", info, {-600, 0});
        objects.thirdZoneRect = third;
        GameObject* girlsInfo = UiObject("GirlsInfo", info);
        girlsInfo->SetActive(false);
        objects.girlsInfo = girlsInfo;
        objects.overlapImage = UiObject("Overlap", info)->AddComponent<Image>();
        objects.scrollShadowImage = UiObject("Shadow", info)->AddComponent<Image>();
        objects.personalityText = UiObject("Personality", info)->AddComponent<Text>();
        objects.photosText = UiObject("PhotosHeading", info)->AddComponent<Text>();
        // The three pointers have different types, so the list names their common base Graphic.
        // They start clear, or OpenAlbum's wait for photosText to reach alpha 1 would end too
        // early.
        for (Graphic* faded : std::initializer_list<Graphic*>{objects.scrollShadowImage.get(),
                                                              objects.personalityText.get(),
                                                              objects.photosText.get()}) {
            faded->color = faded->color.WithAlpha(0);
        }

        GameObject* scroll = UiObject("Scroll", third);
        Rect(scroll)->SetSizeDelta({600, 500});
        auto* scrollRect = scroll->AddComponent<ScrollRect>();
        // The carousel keeps the row inside its ends itself.
        scrollRect->movementType = MovementType::Unrestricted;
        GameObject* content = UiObject("Content", UiObject("Viewport", scroll));
        scrollRect->SetContent(Rect(content));
        carousel = content->AddComponent<SnapScrolling>();
        RecordCalls(*carousel);
        objects.photosHolder = content;
        objects.photoPref = PhotoCard();
        objects.coinsCountText = coins;
        // The position in tools is the tool's number; Describe searches this list to turn a shown
        // sprite back into a digit.
        for (int i = 0; i < 5; ++i) tools.push_back(Picture("tool" + std::to_string(i)));
        objects.itemSprites = tools;

        GameObject* fullBack = UiObject("FullViewBack", canvas);
        auto* fullBackImage = fullBack->AddComponent<Image>();
        fullBackImage->color = fullBackImage->color.WithAlpha(0);
        fullBack->AddComponent<Button>();
        auto* fullImage = UiObject("FullView", fullBack)->AddComponent<Image>();
        fullImage->color = fullImage->color.WithAlpha(0);
        fullBack->SetActive(false);
        objects.fullViewBackImage = fullBackImage;
        objects.fullViewImage = fullImage;
        objects.fullViewBackObj = fullBack;
        objects.backButton = back;
        objects.chooseGirlTextBackObj = chooseGirlTextBack;
        info->SetActive(false);

        menu = GameObject::CreateWith<RectTransform>("Menu");
        about = menu->AddComponent<AboutGirlManager>();
        RecordCalls(*about);
        levels = menu->AddComponent<LevelsWindowManager>();
        RecordCalls(*levels);
    }

    // Kept apart from SetUp so that a test can call ShowCharInfo before Setup, or store coins that
    // Setup then reads into the label.
    void SetUpProfile() { about->Setup(objects); }

    // Opens the first card's profile and waits for the album and its headings.
    void OpenAlbum() {
        SetUpProfile();
        about->ShowCharInfo(0);
        ASSERT_TRUE(runner.RunUntil(
            [&] { return back->interactable && objects.photosText->color.a == 1; }, 600));
        runner.RunFrames(2);
    }

    GameObject* Holder() const { return objects.photosHolder.get(); }
    GameObject* PhotoAt(std::size_t i) const { return Holder()->GetChild(i); }
    const std::vector<std::shared_ptr<Sprite>>& Photos() const { return cards[0].data->photos; }

    // Follows child indices down from root: {4, 1, 0} on a photo card is Price, then Buy, then
    // BuyText. Each index has to exist.
    static GameObject* Child(GameObject* root, std::initializer_list<std::size_t> path) {
        GameObject* at = root;
        for (std::size_t i : path) at = at->GetChild(i);
        return at;
    }
    static std::string TextAt(GameObject* root, std::initializer_list<std::size_t> path) {
        return Child(root, path)->GetComponent<Text>()->text;
    }

    // What a card shows: "open", "level:N", "comb:ddd" (tool picture ids) or "price:N".
    std::string Describe(std::size_t i) const {
        GameObject* card = PhotoAt(i);
        // An open photo has its first child, the frame, switched off. It must also carry its own
        // picture; "open?" makes a wrong one fail the comparison.
        if (!Child(card, {0})->activeSelf()) {
            return card->GetComponent<Image>()->sprite == Photos()[i] ? "open" : "open?";
        }
        if (Child(card, {5})->activeSelf()) return "level:" + TextAt(card, {5, 0});
        if (Child(card, {4})->activeSelf()) return "price:" + TextAt(card, {4, 0, 0});
        if (Child(card, {3})->activeSelf()) {
            std::string ids = "comb:";
            for (std::size_t k = 0; k < 3; ++k) {
                const auto sprite = Child(card, {3, k, 0})->GetComponent<Image>()->sprite;
                std::size_t id = 0;
                while (id < tools.size() && tools[id] != sprite) ++id;
                ids += id < tools.size() ? std::to_string(id) : "?";
            }
            return ids;
        }
        return "none";
    }

    std::vector<std::string> Album() const {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < Holder()->ChildCount(); ++i) shown.push_back(Describe(i));
        return shown;
    }

    void SetRecord(const std::string& record) {
        // A record is the number of photos, a colon and one flag per photo split by bars, 1 for
        // open: "7:0|0|0|0|0|0|1" opens only the last of seven.
        SaveManager::SetPhotosValid(SaveManager::PhotosKey("MirelEp1"), record);
    }

    Button* BuyButton(std::size_t i) const {
        return Child(PhotoAt(i), {4, 1})->GetComponent<Button>();
    }

    MenuSceneRefs objects;
    std::vector<std::shared_ptr<Sprite>> tools;
    GameObject* menu = nullptr;
    AboutGirlManager* about = nullptr;
    LevelsWindowManager* levels = nullptr;
    SnapScrolling* carousel = nullptr;
    Button* back = nullptr;
    GameObject* chooseGirlTextBack = nullptr;
    Text* coins = nullptr;
};

TEST_F(ProfileTest, DefaultAlbumShowsSixLockedCardsAndTheLastOpenWithTheCarouselOnIt) {
    OpenAlbum();
    // The kinds repeat as level, combination, price. Photo 6 is a level photo again, but the
    // default record has it open.
    EXPECT_EQ(Album(), (std::vector<std::string>{"level:1", "comb:024", "price:20", "level:3",
                                                 "comb:222", "price:35", "open"}));
    GameObject* first = PhotoAt(0);
    EXPECT_EQ(TextAt(first, {1}), "Photo is locked");
    EXPECT_EQ(TextAt(first, {2}), "you need to complete the level:");
    EXPECT_EQ(TextAt(PhotoAt(1), {2}), "combination for unlock:");
    EXPECT_EQ(TextAt(PhotoAt(2), {2}), "price for unlock:");
    EXPECT_EQ(TextAt(PhotoAt(2), {4, 1, 0}), "Buy");
    // The open photo keeps only its last child.
    GameObject* last = PhotoAt(6);
    for (std::size_t c = 0; c + 1 < last->ChildCount(); ++c)
        EXPECT_FALSE(last->GetChild(c)->activeSelf());
    EXPECT_TRUE(last->GetChild(last->ChildCount() - 1)->activeSelf());
    // The cards overlap, 0.6 of a card width apart, and the row starts on the last card.
    EXPECT_FLOAT_EQ(Rect(carousel->gameObject())->anchoredPosition().x, 6 * 180.0f);
    // Cards are 300 wide, so 0.6 of that is 180 and the row at 1080 puts 1080 / 180 = 6 in focus.
    EXPECT_EQ(carousel->FocusedIndex(), 6);
    // Only the focused card and its neighbour are active, here 6 and 5; a test that taps another
    // card has to scroll to it first.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(PhotoAt(i)->activeSelf(), i >= 5) << i;
    EXPECT_EQ(CountOf("AlboumSound"), 1u);
    EXPECT_EQ(CountOf("AboutSound"), 1u);
    EXPECT_EQ(CountOf("HideAnotherGirls:0"), 1u);
    EXPECT_TRUE(objects.girlsInfo->activeSelf());
    EXPECT_FALSE(objects.overlapImage->enabled());
    // The table now fills the first zone.
    EXPECT_EQ(cards[0].table->parent(), objects.firstZoneRect.get());
    // The full name is needed because the helper function Rect in this namespace hides the type.
    const ::velmora::Rect zone = Rect(objects.firstZoneRect.get())->rect();
    const ::velmora::Rect table = Rect(cards[0].table)->rect();
    // Rules out two empty rectangles, which would pass the comparisons below.
    EXPECT_GT(zone.width, 0);
    EXPECT_FLOAT_EQ(table.width, zone.width);
    EXPECT_FLOAT_EQ(table.height, zone.height);
}

// Every photo of a kind advances that kind's counter, open or not, so the n-th photo of a kind
// shows the n-th entry of its table.
TEST_F(ProfileTest, UnlockKindsFollowTheirCountersWhateverIsOpen) {
    struct Case {
        const char* record;
        std::vector<std::string> album;
    };
    // In the first record photos 1 and 2 are open, yet photo 4 shows the second combination, 222,
    // and photo 5 the second price, 35. Were open photos not counted, they would show 024 and 20.
    const Case cases[] = {
        {"7:0|1|1|0|0|0|0",
         {"level:1", "open", "open", "level:3", "comb:222", "price:35", "level:5"}},
        {"7:1|0|0|1|0|1|1", {"open", "comb:024", "price:20", "open", "comb:222", "open", "open"}},
        {"7:1|1|1|1|1|1|1", {"open", "open", "open", "open", "open", "open", "open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        SetRecord(c.record);
        OpenAlbum();
        EXPECT_EQ(Album(), c.album);
        back->Click();
        ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
        // The holder is counted only after a further frame, and the next record then starts from
        // an empty album.
        runner.RunFrames(1);
        EXPECT_EQ(Holder()->ChildCount(), 0u);
    }
}

TEST_F(ProfileTest, DamagedRecordsAreReportedAndNeverReadPastTheirEnd) {
    struct Case {
        const char* record;
        const char* error;
        std::size_t cards;
    };
    // An unusable count or one that differs from the seven photos leaves the album empty; a good
    // count with bad flags still makes all seven cards.
    const Case cases[] = {
        {"6:0|0|0|0|0|0", "photosNumsInSave != photos.lenght", 0},
        {":0|0|0|0|0|0|1", "Parsing photos nums is BAD!", 0},
        {"", "Parsing photos nums is BAD!", 0},
        {"seven:0|0|0|0|0|0|1", "Parsing photos nums is BAD!", 0},
        // Missing or unreadable flags show their photos locked.
        {"7:0|0|1", "Photo record flags are damaged, their photos show locked", 7},
        {"7:0|x|0|0|0|0|1", "Photo record flags are damaged, their photos show locked", 7},
        {"7", "Photo record flags are damaged, their photos show locked", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        log.Clear();
        SetRecord(c.record);
        OpenAlbum();
        EXPECT_TRUE(log.ContainsError(c.error));
        EXPECT_EQ(Holder()->ChildCount(), c.cards);
        // The rest of the profile works.
        EXPECT_TRUE(objects.girlsInfo->activeSelf());
        back->Click();
        ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
        runner.RunFrames(1);
    }
    // Flags before the gap still count: photo 2 is open, while 3 and 6 have no flag and show
    // locked with the second and third level, 3 and 5.
    SetRecord("7:0|0|1");
    OpenAlbum();
    EXPECT_EQ(Describe(2), "open");
    EXPECT_EQ(Describe(3), "level:3");
    EXPECT_EQ(Describe(6), "level:5");
}

TEST_F(ProfileTest, PurchaseSpendsTheLabelsBalanceOnlyWhenItCovers) {
    struct Case {
        const char* label;   // the coin label when the buy button is tapped
        int stored;          // the stored balance
        const char* record;  // the record at the tap
        bool bought;
        const char* labelAfter;
        int storedAfter;
        const char* error;
    };
    const char* fresh = "7:0|0|0|0|0|0|1";
    // The price is 35. A label of 100 leaves 65, 34 falls short, and with label 40 over a stored 3
    // the result 40 - 35 = 5 replaces the stored balance.
    const Case cases[] = {
        {"35", 35, fresh, true, "0", 0, nullptr},
        {"100", 100, fresh, true, "65", 65, nullptr},
        {"34", 34, fresh, false, "34", 34, nullptr},
        // The label is trusted over the store.
        {"40", 3, fresh, true, "5", 5, nullptr},
        {"lots", 50, fresh, false, "lots", 50, "Error with parse coins"},
        {"", 50, fresh, false, "", 50, "Error with parse coins"},
        {"50", 50, "7:0|0|0|0|0|0|x", false, "50", 50,
         "Photo record is damaged, nothing is bought"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        calls.clear();
        SetRecord(fresh);
        // Stored before the album opens, since Setup fills the coin label from the store; the
        // label is then overwritten to make the two differ.
        SaveManager::SetCoins(c.stored);
        OpenAlbum();
        coins->text = c.label;
        // The record is changed only after opening, so the card still offers its buy button and
        // the damage is met at the tap.
        SetRecord(c.record);
        BuyButton(5)->Click();  // the second priced photo, beside the focused last card
        EXPECT_EQ(coins->text, c.labelAfter);
        EXPECT_EQ(SaveManager::GetCoins(), c.storedAfter);
        EXPECT_EQ(CountOf("PhotoBuySound"), c.bought ? 1u : 0u);
        EXPECT_EQ(Describe(5), c.bought ? "open" : "price:35");
        // A purchase turns on flag 5 alone; a refused one leaves the record as it was, even a
        // damaged one.
        EXPECT_EQ(SaveManager::GetPhotosValid(SaveManager::PhotosKey("MirelEp1")),
                  c.bought ? "7:0|0|0|0|0|1|1" : c.record);
        // The buy button went with the card's other children.
        EXPECT_EQ(BuyButton(5)->gameObject()->activeInHierarchy(), !c.bought);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.ContainsError(c.error));
        }
        back->Click();
        ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
        runner.RunFrames(1);
    }
}

TEST_F(ProfileTest, SecondPricedPhotoShowsItsOwnPriceAfterTheFirstIsBought) {
    SaveManager::SetCoins(20);
    OpenAlbum();  // the coin label is read from the store at set-up
    // Scroll to the first priced photo so that it is active.
    Rect(carousel->gameObject())->SetAnchoredPosition({2 * 180.0f, 0});
    // The carousel needs frames to notice the moved row and switch photo 2 on; 2 * 180 = 360 is
    // that card's place.
    runner.RunFrames(3);
    ASSERT_TRUE(PhotoAt(2)->activeSelf());
    BuyButton(2)->Click();
    ASSERT_EQ(coins->text, "0");
    back->Click();
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
    runner.RunFrames(1);
    about->ShowCharInfo(0);
    ASSERT_TRUE(
        runner.RunUntil([&] { return back->interactable && Holder()->ChildCount() == 7; }, 600));
    EXPECT_EQ(Describe(2), "open");
    // Still the second price: the bought photo 2 keeps its place in the price count. Otherwise 20
    // would show here.
    EXPECT_EQ(Describe(5), "price:35");
}

TEST_F(ProfileTest, FullViewFadesByATenthPerFrameAndCanCloseWhileOpening) {
    SaveManager::SetCoins(35);
    OpenAlbum();
    BuyButton(5)->Click();
    calls.clear();
    // A card bought during the visit keeps its locked card's sound too.
    PhotoAt(5)->GetComponent<Button>()->Click();
    EXPECT_EQ(CountOf("PhotoClick1Sound"), 1u);
    EXPECT_EQ(CountOf("PhotoCloseSound"), 1u);
    EXPECT_EQ(objects.fullViewImage->sprite, Photos()[5]);
    EXPECT_TRUE(objects.fullViewBackObj->activeSelf());
    // At 0.1 a frame eight frames stay short of full alpha, and ten reach it.
    runner.RunFrames(8);
    EXPECT_LT(objects.fullViewBackImage->color.a, 1);
    runner.RunFrames(2);
    EXPECT_FLOAT_EQ(objects.fullViewBackImage->color.a, 1);
    EXPECT_FLOAT_EQ(objects.fullViewImage->color.a, 1);

    Button* backing = objects.fullViewBackImage->gameObject()->GetComponent<Button>();
    backing->Click();
    // Ten steps back to clear, with one frame to spare for switching the object off.
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.fullViewBackObj->activeSelf(); }, 11));
    EXPECT_FLOAT_EQ(objects.fullViewBackImage->color.a, 0);

    // A tap on the backing while the view opens closes it for good.
    PhotoAt(6)->GetComponent<Button>()->Click();
    // Three frames in, the view is only partly visible, so the close has to take over from a
    // running fade.
    runner.RunFrames(3);
    backing->Click();
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.fullViewBackObj->activeSelf(); }, 15));
    // An opening fade still at work would raise the alpha again within these frames.
    runner.RunFrames(5);
    EXPECT_FALSE(objects.fullViewBackObj->activeSelf());
    EXPECT_FLOAT_EQ(objects.fullViewBackImage->color.a, 0);
    EXPECT_FLOAT_EQ(objects.fullViewImage->color.a, 0);
}

TEST_F(ProfileTest, LeavingDestroysTheAlbumAndRestoresTheCard) {
    OpenAlbum();
    calls.clear();
    back->Click();
    // Checked before any frame runs: the button is dead from the tap on, until the card is back in
    // place.
    EXPECT_FALSE(back->interactable);
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
    runner.RunFrames(1);
    EXPECT_EQ(Holder()->ChildCount(), 0u);
    EXPECT_FALSE(carousel->IsSetuped());
    EXPECT_EQ(cards[0].table->parent(), cards[0].tableHolder);
    EXPECT_EQ(cards[0].table->transform().localScale, Vector3::One());
    EXPECT_EQ(cards[0].data->aboutImage()->color.a, 1);
    EXPECT_EQ(Rect(cards[0].root)->offsetMax(), cards[0].data->titleFullSize());
    EXPECT_EQ(CountOf("AboutReverseSound"), 1u);
    EXPECT_EQ(CountOf("ShowAnotherGirls:0"), 1u);
    EXPECT_TRUE(back->interactable);
    EXPECT_TRUE(chooseGirlTextBack->activeSelf());
    // The first episode is unlocked: its lock stays away.
    EXPECT_FALSE(cards[0].lock->activeSelf());
    // With the profile closed, the same button again leads to the main menu.
    back->Click();
    EXPECT_EQ(calls.back(), "ChangePanel:0");
}

TEST_F(ProfileTest, AnotherCardShowsThePanelWithoutAlbumAndKeepsItsLock) {
    about->ShowCharInfo(1);  // before Setup: nothing
    EXPECT_FALSE(objects.infoPanel->activeSelf());
    EXPECT_TRUE(calls.empty());

    SetUpProfile();
    // The lock is switched on by hand: it must vanish while the panel is open and return
    // afterwards.
    cards[1].lock->SetActive(true);  // the second episode is locked
    about->ShowCharInfo(1);
    EXPECT_TRUE(objects.infoPanel->activeSelf());
    EXPECT_FALSE(cards[1].lock->activeSelf());
    EXPECT_EQ(CountOf("HideAnotherGirls:1"), 1u);
    runner.RunFrames(60);
    EXPECT_EQ(Holder()->ChildCount(), 0u);
    // Unlike the first card, this one plays no AboutSound and gets no photo cards, though the
    // panel opens and closes as usual.
    EXPECT_EQ(CountOf("AboutSound"), 0u);
    back->Click();
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
    EXPECT_EQ(CountOf("ShowAnotherGirls:1"), 1u);
    EXPECT_TRUE(cards[1].lock->activeSelf());
}

TEST_F(ProfileTest, ProfileOverTheLevelWindowReturnsToIt) {
    SetUpProfile();
    // A mark at full scale is the sign of an open level window; BuildCard starts it at zero on x.
    cards[0].mark->transform().localScale = Vector3::One();  // the level window is open
    about->ShowCharInfo(0);
    EXPECT_FALSE(cards[0].mark->activeSelf());
    ASSERT_TRUE(runner.RunUntil([&] { return back->interactable; }, 600));
    back->Click();
    ASSERT_TRUE(runner.RunUntil([&] { return !objects.infoPanel->activeSelf(); }, 600));
    EXPECT_TRUE(cards[0].mark->activeSelf());
    ASSERT_EQ(back->onClick.ListenerCount(), 1u);
}

}  // namespace
}  // namespace velmora::menu_parts_test
