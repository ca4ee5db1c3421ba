// content/localization/LocalizationTexts and LocalizationMenuLabels: the texts of each language as
// the screens use them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/localization/LocalizationData_English.h"
#include "content/localization/LocalizationData_Russian.h"
#include "content/localization/LocalizationMenuLabels.h"
#include "content/localization/LocalizationTexts.h"

namespace velmora {
namespace {

// Both shipped tables are loaded once for the whole suite and then only read, through English()
// and Russian(), so the tests stay independent of each other although they share the two objects.
class LocalizationTexts_ : public ::testing::Test {
protected:
    // Both results are checked before either pointer is set, so a failed load leaves both null. An
    // ASSERT here only leaves this function; it is SetUp that then keeps the test bodies from
    // running.
    static void SetUpTestSuite() {
        auto englishTable = LocalizationData_English::Load();
        auto russianTable = LocalizationData_Russian::Load();
        ASSERT_TRUE(englishTable.Ok()) << englishTable.Error();
        ASSERT_TRUE(russianTable.Ok()) << russianTable.Error();
        english = new LocalizationData(std::move(englishTable).Value());
        russian = new LocalizationData(std::move(russianTable).Value());
    }
    // Deleting null does nothing, so this also holds after a failed load. Setting the pointers
    // back to null keeps the check in SetUp meaningful if the suite is run again in the same
    // process.
    static void TearDownTestSuite() {
        delete english;
        delete russian;
        english = russian = nullptr;
    }

    // A fatal failure in SetUp makes googletest skip the test body, so English() and Russian()
    // never dereference null. Testing one pointer is enough because the two are set together.
    void SetUp() override { ASSERT_NE(english, nullptr) << "the shipped tables did not load"; }

    static const LocalizationData& English() { return *english; }
    static const LocalizationData& Russian() { return *russian; }

    // Starts with one empty field and opens another at each '|', so n separators give n + 1 fields
    // and empty ones are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty
    // field. Spaces are not trimmed, since the zone names end in one.
    static std::vector<std::string> Split(std::string_view text) {
        std::vector<std::string> fields(1);
        for (char c : text) {
            if (c == '|') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        return fields;
    }

private:
    static inline LocalizationData* english = nullptr;
    static inline LocalizationData* russian = nullptr;
};

// The field is a pointer to member, not a value, so a row is independent of the language and is
// applied to a table with ".*". The key serves only to name the row in a failure message.
struct ExactText {
    std::string LocalizationData::*field;
    const char* key;
    const char* text;
};

// Builds the member pointer and the reported key from the same token, so the two cannot drift
// apart; a key that is no member of LocalizationData does not compile.
#define EXACT(key, text)                   \
    ExactText {                            \
        &LocalizationData::key, #key, text \
    }

// Rows with rich text, line breaks, padding, typographic characters or the table's own typos.
TEST_F(LocalizationTexts_, EnglishRowsAreExact) {
    const ExactText rows[] = {
        EXACT(
            aboutGameTitle,
            "The project entitled «<b>Velmora</b>»\nis a computer / mobile interactive FMV game."),
        EXACT(comingSoonTitle, "«<b>Velmora</b> - Ostravel» features:"),
        EXACT(levelDiscription, "This level is locked,\ngo through previous"),
        EXACT(instruction1Text3, "Select  intensity level -\nEasy / Normal / Hard."),
        EXACT(instruction2Text2,
              "Pulsating circle – is a sensitivity level at the moment. The higher it is,the more "
              "laughing points you get."),
        EXACT(instruction3Text3, "Strip circle – is a stamina level. If it’s over, you will lose."),
        EXACT(instruction4Text1,
              "There is a sensitivity table in a girl “about me” section. Keep in mind these "
              "values when you make a game moves."),
        EXACT(personality, "     Personality"),
        EXACT(photos, "   Photos"),
        EXACT(neck, "Neck "),
        EXACT(ribs, "Ribs"),
        EXACT(age, "<b>Age:</b>"),
        EXACT(levelOfJelaous, "<b>Level of jelaous:</b>"),
        EXACT(physicalStrenght, "<b>Physical strenght:</b>"),
        EXACT(sorelName, "Pemma"),
        EXACT(quitQuest, "Are you shure you want to quit?"),
        EXACT(defeat, "The girl's stamina is over.\n You lose…"),
        EXACT(defeatRage, "The girl has a low level of sensitivity.\n You lose..."),
        EXACT(win, "You made her laugh!\n You win!"),
        EXACT(winHard, "You made her laugh at the highest level of difficulty!\n You win!"),
        EXACT(firstAdsAccept, "Yes, i wanna get a tool and thereby support project!"),
        EXACT(angerIncreas, "Irritation increas: "),
        EXACT(chance, "The chance of the highest score from the range: "),
        EXACT(mainMenu, ""),
        EXACT(defeatTimer, ""),
    };
    // EXPECT rather than ASSERT lets one run report every differing row instead of stopping at the
    // first.
    for (const ExactText& row : rows) EXPECT_EQ(English().*row.field, row.text) << row.key;
}

// The literals are compared byte for byte with the loaded texts, so this source and the Russian
// table must use the same encoding. Leading spaces and line breaks count as well.
TEST_F(LocalizationTexts_, RussianRowsGivenByTheTableAreExact) {
    const ExactText rows[] = {
        EXACT(startButton, "Начать Игру"),
        EXACT(rankedButton, "Статистика"),
        EXACT(infoButton, "О проекте"),
        EXACT(musicOn, "Вкл"),
        EXACT(musicOff, "Выкл"),
        EXACT(languageEng, "Англ"),
        EXACT(languageRus, "Рус"),
        EXACT(mirelName, "Мирель"),
        EXACT(zanneName, "Занна"),
        EXACT(sorelName, "Сорель"),
        EXACT(ticklishness, "Чувст-ость"),
        EXACT(photos, "    Фото"),
        EXACT(hard, "Сильно"),
        EXACT(normal, "Средне"),
        EXACT(easy, "Слабо"),
        EXACT(defeat, "У девушки закончилась выносливость.\n Вы Проиграли..."),
        EXACT(win, "Вам удалось рассмешить её!\n Попробовать на более высоком уровне сложности?"),
        EXACT(winHard, "Вам удалось рассмешить её, на самом высоком уровне сложности!"),
        EXACT(replay, "Повысить сложность"),
        EXACT(retry, "Попробовать снова"),
        EXACT(adsDecline, "Нет, спасибо."),
        EXACT(defeatTimer, ""),
    };
    for (const ExactText& row : rows) EXPECT_EQ(Russian().*row.field, row.text) << row.key;
}

#undef EXACT

bool HasCyrillic(const std::string& text) {
    // U+0400..U+04FF are encoded with the lead bytes 0xD0..0xD3.
    for (unsigned char c : text) {
        // The loop variable has to be unsigned: where plain char is signed, these bytes would be
        // negative and never fall in the range. UTF-8 continuation bytes lie in 0x80..0xBF, so
        // they cannot match by accident. "Н", for example, is 0xD0 0x9D and is found at its first
        // byte.
        if (c >= 0xD0 && c <= 0xD3) return true;
    }
    return false;
}

// Lists the tags in the order they occur, brackets included, and drops the text between them:
// "<b>Age:</b>" gives "<b>" and "</b>". Two texts with different words but the same markup thus
// give equal lists.
std::vector<std::string> Tags(const std::string& text) {
    std::vector<std::string> tags;
    for (auto open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        // The + 1 takes in the closing bracket: in "<b>Age:</b>" the first tag opens at 0 and
        // closes at 2, which gives a length of 3.
        tags.push_back(text.substr(open, text.find('>', open) - open + 1));
    }
    return tags;
}

TEST_F(LocalizationTexts_, EveryRussianTextIsATranslation) {
    // The only texts both languages share: the ones the table leaves without text.
    const std::set<std::string_view> untranslated = {"mainMenu", "back", "defeatTimer"};
    // Walking Fields() instead of a list of names brings a newly added field under these checks
    // without a change here.
    for (const LocalizationField& field : LocalizationData::Fields()) {
        const std::string& en = English().*field.text;
        const std::string& ru = Russian().*field.text;
        if (untranslated.contains(field.key)) {
            EXPECT_EQ(en, "") << field.key;
            EXPECT_EQ(ru, "") << field.key;
            // The checks below demand text, so the keys expected to be empty must not reach them.
            continue;
        }
        EXPECT_FALSE(en.empty()) << field.key;
        EXPECT_NE(ru, en) << field.key;
        // Being different from the English is not enough, as an empty or merely respaced text
        // would differ too; at least one Cyrillic letter is required as well.
        EXPECT_TRUE(HasCyrillic(ru)) << field.key << ": " << ru;
    }
}

TEST_F(LocalizationTexts_, RussianKeepsTheFormattingTheScreensRelyOn) {
    for (const LocalizationField& field : LocalizationData::Fields()) {
        const std::string& en = English().*field.text;
        const std::string& ru = Russian().*field.text;
        // Compares the tags and their order, so a translation that loses a closing tag or swaps
        // two of them fails even if its words are right.
        EXPECT_EQ(Tags(ru), Tags(en)) << field.key;
        // Zone names and panel captions are followed directly by numbers; headings are
        // indented with spaces.
        EXPECT_EQ(!ru.empty() && ru.back() == ' ', !en.empty() && en.back() == ' ') << field.key;
        // Only the presence of a padding space is compared, not the number of spaces: "   Photos"
        // has three and "    Фото" four, and both pass. The empty() test comes first because
        // front() and back() are undefined on an empty string.
        EXPECT_EQ(!ru.empty() && ru.front() == ' ', !en.empty() && en.front() == ' ') << field.key;
    }
}

TEST_F(LocalizationTexts_, GirlDataJoinsTheCardTextsInCardOrder) {
    // Ten fields joined by '|': the name, the episode name, three captions and five body zones.
    // The zones keep the trailing space they have in the table.
    EXPECT_EQ(LocalizationTexts::GetGirlData(English(), "MirelEp1"),
              "Mirel|The girl next door|About me|Choose|Sensitivity|Neck |Underarms |Belly "
              "|Thighs |Soles ");

    auto zanne = LocalizationTexts::GetGirlData(Russian(), "ZanneEp2");
    ASSERT_TRUE(zanne.has_value());
    std::vector<std::string> fields = Split(*zanne);
    // Fatal, because the lines below index up to fields[9].
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[0], "Занна");
    EXPECT_EQ(fields[1], Russian().zanneEpisodeName);
    EXPECT_EQ(fields[4], "Чувст-ость");
    EXPECT_EQ(fields[9], Russian().soles);

    auto sorel = LocalizationTexts::GetGirlData(English(), "SorelEp3");
    ASSERT_TRUE(sorel.has_value());
    EXPECT_EQ(Split(*sorel)[0], "Pemma");

    // A signature that names no card gives nullopt, not an empty string, so a caller can tell "no
    // such card" from a card without text.
    EXPECT_EQ(LocalizationTexts::GetGirlData(English(), "MirelEp4"), std::nullopt);
    EXPECT_EQ(LocalizationTexts::GetGirlData(English(), ""), std::nullopt);
}

// The English result pins the whole string with its separators; the Russian one then needs only
// the count and both ends to show that the same order is filled from the other table.
TEST_F(LocalizationTexts_, PhotosTextJoinsTheAlbumCaptions) {
    EXPECT_EQ(LocalizationTexts::GetPhotosText(English()),
              "Photo is locked|combination for unlock:|price for unlock:|you need to complete "
              "the level:|Buy");
    std::vector<std::string> russian = Split(LocalizationTexts::GetPhotosText(Russian()));
    ASSERT_EQ(russian.size(), 5u);
    EXPECT_EQ(russian[0], Russian().photoStatus);
    EXPECT_EQ(russian[4], Russian().photoBuy);
}

TEST_F(LocalizationTexts_, PersonalityGivesEachLabelItsCaptionAndOneValue) {
    for (const LocalizationData* table : {&English(), &Russian()}) {
        auto lines = LocalizationTexts::SetupGirlPersonality(*table, "MirelEp1");
        ASSERT_EQ(lines.size(), 20u);
        std::set<std::string_view> labels;
        for (const GirlPersonalityLine& line : lines) {
            // insert() reports false for a name already in the set, so a label that would be
            // filled twice fails here.
            EXPECT_TRUE(labels.insert(line.labelName).second) << line.labelName;
            const std::string& caption = table->*LocalizationData::FindField(line.captionKey)->text;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // "starts with" test. It is fatal because the next line cuts the text by the caption's
            // length.
            ASSERT_EQ(line.text.rfind(caption + " ", 0), 0u) << line.text;
            // The + 1 skips the joining space: "<b>Age:</b>" has 11 characters, so its value
            // begins at index 12.
            std::string value = line.text.substr(caption.size() + 1);
            EXPECT_FALSE(value.empty()) << line.labelName;
            // Looks for the caption again behind its first occurrence, which catches a line built
            // by adding to a label that already carried its caption.
            EXPECT_EQ(line.text.find(caption, caption.size()), std::string::npos) << line.text;
            // The first place where the value occurs must be right after the caption, so it may
            // not also appear inside the caption.
            EXPECT_EQ(line.text.find(value), caption.size() + 1) << line.text;
        }
    }
    auto lines = LocalizationTexts::SetupGirlPersonality(English(), "MirelEp1");
    // The remaining checks fix the order by position. Label names and table keys are spelled
    // differently in places, such as levelOfJealousyText and levelOfJelaous, so neither can be
    // derived from the other.
    EXPECT_EQ(lines.front().labelName, "ageText");
    EXPECT_EQ(lines.front().text, "<b>Age:</b> " + English().mirelAge);
    EXPECT_EQ(lines[3].labelName, "proffesionText");
    EXPECT_EQ(lines[3].text, "<b>Profession:</b> " + English().mirelProffession);
    EXPECT_EQ(lines[10].labelName, "levelOfJealousyText");
    EXPECT_EQ(lines[10].text, "<b>Level of jelaous:</b> " + English().mirelLevelOfJelaous);
    EXPECT_EQ(lines.back().text, "<b>Phobias:</b> " + English().mirelPhobias);
}

// An empty list means there is nothing to add to the captions. "Mirel" without its episode suffix
// is no match either: the signature is compared as a whole, not by its beginning.
TEST_F(LocalizationTexts_, OtherGirlsKeepBareCaptions) {
    for (const char* signature : {"ZanneEp2", "SorelEp3", "Mirel", ""}) {
        EXPECT_TRUE(LocalizationTexts::SetupGirlPersonality(English(), signature).empty())
            << signature;
    }
}

TEST_F(LocalizationTexts_, PersonalityLabelsAreTheMenuLabelsOfTheirCaptions) {
    // The menu resets these labels to their captions just before the values are added, so
    // each personality label must be the one the menu fills with the same caption.
    auto before = LocalizationMenuLabels::BeforeCards();
    for (const GirlPersonalityLine& line :
         LocalizationTexts::SetupGirlPersonality(English(), "MirelEp1")) {
        // Only the labels of BeforeCards are searched, so a personality label moved to AfterCards
        // fails at the assertion below, which also guards the dereference of the iterator.
        auto label = std::find_if(before.begin(), before.end(), [&](const LocalizationLabel& l) {
            return l.labelName == line.labelName;
        });
        ASSERT_NE(label, before.end()) << line.labelName;
        EXPECT_EQ(label->key, line.captionKey);
    }
}

TEST_F(LocalizationTexts_, GameTextsFollowTheResultOrder) {
    GameTexts english = LocalizationTexts::GetGameTexts(English());
    EXPECT_EQ(english.hard, "Hard");
    EXPECT_EQ(english.easy, "Easy");
    EXPECT_EQ(english.exitGame, "Quit");
    EXPECT_EQ(english.backToMenu, "Quit");
    // Results are picked by index: 0 defeat, 1 timer defeat, 2 rage defeat, 3 win, 4 win on hard.
    // Swapping two entries would still compile and show the wrong message, hence the check of each
    // position.
    EXPECT_EQ(english.results[0], English().defeat);
    EXPECT_EQ(english.results[2], English().defeatRage);
    EXPECT_EQ(english.results[3], "You made her laugh!\n You win!");
    EXPECT_EQ(english.results[4], English().winHard);
    EXPECT_EQ(english.replayTexts[0], "More challenging level");
    EXPECT_EQ(english.replayTexts[1], "Replay");
    EXPECT_EQ(english.adsTexts[0], English().firstAdsText);
    EXPECT_EQ(english.adsTexts[4], "No, thanks.");
    EXPECT_EQ(english.intensityCaptions[0], "Irritation increas: ");
    EXPECT_EQ(english.intensityCaptions[4], "Stamina cost: ");

    // A timer defeat shows no message in either language.
    EXPECT_EQ(english.results[1], "");
    EXPECT_EQ(LocalizationTexts::GetGameTexts(Russian()).results[1], "");
    EXPECT_EQ(LocalizationTexts::GetGameTexts(Russian()).hard, "Сильно");
}

TEST(LocalizationMenuLabels, BindEveryMenuLabelToItsKey) {
    auto before = LocalizationMenuLabels::BeforeCards();
    auto after = LocalizationMenuLabels::AfterCards();
    // The total is fixed on purpose: a label added to or dropped from either list has to be
    // changed here too.
    EXPECT_EQ(before.size() + after.size(), 77u);

    // One set serves both lists, so a label may not appear in each of them either.
    std::set<std::string_view> names;
    for (auto labels : {before, after}) {
        for (const LocalizationLabel& label : labels) {
            EXPECT_TRUE(names.insert(label.labelName).second) << label.labelName;
            const LocalizationField* field = LocalizationData::FindField(label.key);
            ASSERT_NE(field, nullptr) << label.key;
            // Compares pointers to members, not texts: the label's key and the member it reads
            // must denote the same field, even where two fields happen to hold equal strings.
            EXPECT_EQ(field->text, label.text) << label.labelName;
        }
    }
    EXPECT_EQ(before.front().labelName, "loadingInfoText");
    EXPECT_EQ(before.back().labelName, "photosText");
    EXPECT_EQ(after.front().labelName, "levelTitleText");
    EXPECT_EQ(after.back().labelName, "playText");

    struct Renamed {
        const char* label;
        const char* key;
    };
    // Pairs where the label name does not simply follow from the key, or is easily confused.
    // levelPlay and playText share the key play, while MusicText and musicText differ only in case
    // and must lead to different keys.
    for (Renamed renamed :
         {Renamed{"proffesionText", "proffession"},
          Renamed{"levelOfJealousyText", "levelOfJelaous"}, Renamed{"levelPlay", "play"},
          Renamed{"playText", "play"}, Renamed{"rankComingSoon", "rankComingSoon"},
          Renamed{"levelNotReached", "levelNotReached"}, Renamed{"MusicText", "Music"},
          Renamed{"musicText", "music"}}) {
        auto all = {before, after};
        bool found = false;
        for (auto labels : all) {
            for (const LocalizationLabel& label : labels) {
                if (label.labelName == renamed.label) {
                    EXPECT_EQ(label.key, renamed.key) << renamed.label;
                    found = true;
                }
            }
        }
        // Without this flag a label missing from both lists would pass, since the comparison
        // inside the loops would never run.
        EXPECT_TRUE(found) << renamed.label;
    }
}

}  // namespace
}  // namespace velmora
