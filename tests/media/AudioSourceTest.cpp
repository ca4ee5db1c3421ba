// platform/media/AudioSource over platform/headless/SimulatedAudioBackend and its journal.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "MediaFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/headless/SimulatedAudioBackend.h"
#include "platform/media/AudioClip.h"

namespace velmora::testing {
namespace {

// The base fixture supplies MakeSource, the frame runner and the journal in which the simulated
// backend writes down what each source does.
class AudioSourceTest : public MediaTest {
protected:
    static AudioClipRef Sound(const std::string& name, double seconds) {
        AudioClipRef clip = AudioClip::Create(name, seconds);
        // EXPECT is needed here because googletest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(clip, nullptr);
        return clip;
    }
};

TEST_F(AudioSourceTest, JournalRecordsPlayStopAndPitch) {
    AudioSource* source = MakeSource("Sounds");
    source->SetPitch(0.85f);
    source->SetClip(Sound("openAbout", 2));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // These three frames are the distance expected below between the frame numbers of the play and
    // stop records.
    runner.RunFrames(3);
    source->SetPitch(1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();  // nothing plays: not recorded

    // The pitch set before the play is the play's own; only the change while sounding counts.
    EXPECT_EQ(journal.Lines(),
              (std::vector<std::string>{"Sounds play openAbout 0.85", "Sounds pitch openAbout 1",
                                        "Sounds stop openAbout 1"}));
    ASSERT_EQ(journal.Records().size(), 3u);
    EXPECT_EQ(journal.Records()[0].action, AudioAction::Play);
    EXPECT_EQ(journal.Records()[0].kind, AudioPlayKind::Clip);
    EXPECT_FLOAT_EQ(journal.Records()[0].pitch, 0.85f);
    EXPECT_EQ(journal.Records()[2].frame, journal.Records()[0].frame + 3);
    EXPECT_EQ(journal.Count("Sounds", "openAbout"), 1u);
    // An empty source name counts the clip over all sources, while a name that does not match
    // gives 0.
    EXPECT_EQ(journal.Count("", "openAbout"), 1u);
    EXPECT_EQ(journal.Count("Other", "openAbout"), 0u);
}

TEST_F(AudioSourceTest, SamePitchAgainIsNotAChange) {
    AudioSource* source = MakeSource("Sounds");
    source->SetClip(Sound("item", 1));
    source->Play();
    // The source already plays at pitch 1, so no pitch record may follow the play.
    source->SetPitch(1);
    EXPECT_EQ(journal.Lines(), std::vector<std::string>{"Sounds play item 1"});
}

TEST_F(AudioSourceTest, ClipPlaysForItsDurationOverPitchInRealTime) {
    struct Case {
        float pitch;
        int framesStillPlaying;  // at 60 fps, for a 0.5 s clip
    };
    // Length is duration over pitch: 0.5 s lasts 30 frames at pitch 1, 60 at 0.5 and 15 at 2. Each
    // case names the last frame before that.
    for (Case c : {Case{1, 29}, Case{0.5f, 59}, Case{2, 14}}) {
        SCOPED_TRACE(c.pitch);
        journal.Clear();
        AudioSource* source = MakeSource("timed");
        source->SetPitch(c.pitch);
        source->SetClip(Sound("cue", 0.5));
        source->Play();
        Time::SetTimeScale(0);  // a paused game: sound goes on
        runner.RunFrames(c.framesStillPlaying);
        EXPECT_TRUE(source->isPlaying());
        // Two frames instead of one leave room for rounding when the frame times are summed.
        runner.RunFrames(2);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(journal.Last().action, AudioAction::End);
        // The time scale is global, so it is set back before the next case.
        Time::SetTimeScale(1);
    }
}

TEST_F(AudioSourceTest, LoopingClipGoesOn) {
    AudioSource* source = MakeSource("Music");
    source->SetLoop(true);
    source->SetClip(Sound("menuMusic", 0.25));
    source->Play();
    // 100 frames are about 1.67 s, more than six rounds of the 0.25 s clip. The time must wrap
    // within the clip, and the rounds must not be recorded as new plays.
    runner.RunFrames(100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25);
    EXPECT_EQ(journal.Plays().size(), 1u);
}

TEST_F(AudioSourceTest, PlayRestartsAndANewCueInterruptsTheOld) {
    AudioSource* source = MakeSource("Sounds");
    source->SetClip(Sound("roulette", 2));
    source->Play();
    runner.RunFrames(30);
    EXPECT_NEAR(source->time(), 0.5, 1e-3);
    // Play on a source that is already playing starts again from 0 and is recorded as a second
    // play, which is why "roulette" appears twice below.
    source->Play();
    EXPECT_EQ(source->time(), 0);

    source->SetClip(Sound("multiply", 2));
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the old one";
    source->Play();
    EXPECT_EQ(journal.Plays(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Sounds", "roulette"}, {"Sounds", "roulette"}, {"Sounds", "multiply"}}));
}

TEST_F(AudioSourceTest, RemovingTheClipSilencesTheSource) {
    AudioSource* source = MakeSource("Music");
    source->SetClip(Sound("menuMusic", 10));
    source->Play();
    // Taking the clip away stops the sound and records one stop; the Play after it leaves no
    // record at all.
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // nothing to play
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(journal.Lines(),
              (std::vector<std::string>{"Music play menuMusic 1", "Music stop menuMusic 1"}));
}

TEST_F(AudioSourceTest, PauseKeepsTheTime) {
    AudioSource* source = MakeSource("s");
    source->SetClip(Sound("long", 5));
    source->Play();
    runner.RunFrames(30);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    double held = source->time();
    runner.RunFrames(30);
    // Exact equality is right here, as a paused source must not advance at all. After UnPause the
    // time goes on from the held value rather than from 0.
    EXPECT_EQ(source->time(), held);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    runner.RunFrames(30);
    EXPECT_NEAR(source->time(), held + 0.5, 1e-3);
}

TEST_F(AudioSourceTest, SettingsAreClamped) {
    AudioSource* source = MakeSource("s");
    // Pitch is kept within [0, 3], so 7 gives 3 and -1 gives 0.
    source->SetPitch(7);
    EXPECT_EQ(source->pitch(), 3);
    source->SetPitch(-1);
    EXPECT_EQ(source->pitch(), 0);
    source->SetPitch(0.7f);
    // NaN compares false with every bound, so plain clamping would not reliably catch it; the
    // valid 0.7 set first shows that the old value survives.
    source->SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source->pitch(), 0.7f) << "not a number keeps the pitch";
    source->SetVolume(2);
    EXPECT_EQ(source->volume(), 1);

    source->SetClip(Sound("c", 1));
    source->Play();
    // The end of the clip is the upper limit, so a clip must be set first: 5 becomes 1 for a clip
    // of one second, and -2 becomes 0.
    source->SetTime(5);
    EXPECT_EQ(source->time(), 1);
    source->SetTime(-2);
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClip) {
    AudioSource* source = MakeSource("s");
    auto& backend = static_cast<SimulatedAudioBackend&>(source->backend());
    source->SetClip(Sound("bed", 10));
    source->Play();
    source->PlayOneShot(Sound("click", 0.1));
    EXPECT_EQ(source->clip()->name(), "bed") << "a one-shot leaves the clip alone";
    EXPECT_EQ(backend.OneShotsPlaying(), 1u);
    EXPECT_EQ(journal.Last().kind, AudioPlayKind::OneShot);
    // Ten frames are about 0.17 s, enough for the 0.1 s click to end while the 10 s clip below it
    // continues.
    runner.RunFrames(10);
    EXPECT_EQ(backend.OneShotsPlaying(), 0u);
    EXPECT_TRUE(source->isPlaying());

    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.ContainsError("AudioSource.PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, DisablingStopsTheSound) {
    AudioSource* source = MakeSource("s");
    source->SetClip(Sound("c", 5));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, InstalledFactoryMakesTheBackend) {
    int made = 0;
    // The factory is static and this one refers to the local counter, so it has to be replaced
    // before the test returns.
    AudioSource::BackendFactory previous =
        AudioSource::SetBackendFactory([&](AudioSource& s) -> std::unique_ptr<AudioBackend> {
            ++made;
            return std::make_unique<SimulatedAudioBackend>(s);
        });
    MakeSource("custom");
    AudioSource::SetBackendFactory(previous);
    // Made after the former factory is back, so the count must stay at 1.
    MakeSource("default");
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

TEST(SimulatedAudioJournalTest, KeepsTheNewestRecordsOnlySoLongRunsDoNotGrow) {
    SimulatedAudioJournal journal;
    // Well past the limit and not a multiple of it, so the journal has had to drop old records and
    // the result does not depend on ending exactly at a boundary.
    const std::size_t total = 3 * SimulatedAudioJournal::KeptRecords + 7;
    for (std::size_t i = 0; i < total; ++i) {
        AudioPlayRecord record;
        // Numbering the records by frame lets the checks below tell which ones were kept.
        record.frame = i;
        journal.Record(record);
    }
    // The size may lie anywhere from KeptRecords up to just under twice that, so old records need
    // not be dropped at every single call.
    EXPECT_LT(journal.Records().size(), 2 * SimulatedAudioJournal::KeptRecords);
    EXPECT_GE(journal.Records().size(), SimulatedAudioJournal::KeptRecords);
    EXPECT_EQ(journal.Last().frame, total - 1) << "the newest record is always kept";
    // The first record kept must lie exactly size() before the end: if 150 of 307 were left, it
    // would be frame 157. The oldest are thus the ones dropped.
    EXPECT_EQ(journal.Records().front().frame, total - journal.Records().size());
}

}  // namespace
}  // namespace velmora::testing
