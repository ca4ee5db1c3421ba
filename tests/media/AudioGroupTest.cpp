// The player's two volumes: every source plays at its own volume times its group's, and a
// group's new volume reaches the sources already playing while the other group stays as it is.

#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "platform/headless/SimulatedAudioBackend.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace velmora::testing {
namespace {

// Group volumes are static and would carry over into later tests, so TearDown sets both back to 1
// before the base class cleans up.
class AudioGroupTest : public MediaTest {
protected:
    void TearDown() override {
        for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music}) {
            AudioSource::SetGroupVolume(group, 1);
        }
        MediaTest::TearDown();
    }
    // Reads the volume that reached the backend, the product of source and group volume, whereas
    // volume() gives only the source's own. The cast requires the source to run on the simulated
    // backend.
    static float Heard(AudioSource& source) {
        return static_cast<SimulatedAudioBackend&>(source.backend()).Settings().volume;
    }
};

TEST_F(AudioGroupTest, AGroupsVolumeScalesItsSourcesAloneAndReachesThoseAlreadyPlaying) {
    AudioSource* music = MakeSource("Music");
    music->SetGroup(AudioGroup::Music);
    music->SetVolume(0.8f);
    AudioSource* cues = MakeSource("Cues");
    cues->SetVolume(0.5f);
    EXPECT_EQ(cues->group(), AudioGroup::Effects) << "a source is a sound effect unless told";
    music->SetClip(AudioClip::Create("main_menu_music", 30));
    music->Play();

    // The source is not touched after this call, so the expected 0.8 * 0.25 = 0.2 can only arrive
    // by the group passing its volume on to existing sources.
    AudioSource::SetGroupVolume(AudioGroup::Music, 0.25f);
    EXPECT_FLOAT_EQ(Heard(*music), 0.8f * 0.25f) << "the playing music turned down at once";
    EXPECT_FLOAT_EQ(Heard(*cues), 0.5f) << "the effects are not the music";
    EXPECT_FLOAT_EQ(music->volume(), 0.8f) << "the source's own volume is the scene's, unchanged";

    AudioSource::SetGroupVolume(AudioGroup::Effects, 0);
    EXPECT_FLOAT_EQ(Heard(*cues), 0);
    AudioSource* later = MakeSource("Later");
    later->SetClip(AudioClip::Create("item", 1));
    later->Play();
    EXPECT_FLOAT_EQ(Heard(*later), 0) << "a source made later plays at its group's volume too";

    // An out-of-range value is limited, not rejected: 7 becomes 1.
    AudioSource::SetGroupVolume(AudioGroup::Music, 7);
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Music), 1) << "clamped to [0, 1]";
}

}  // namespace
}  // namespace velmora::testing
