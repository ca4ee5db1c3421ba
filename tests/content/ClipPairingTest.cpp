// The hand-over of the chosen episode's move clips to the video sequencer: every combination
// key gets the clip named at its own place, also when the package lacks some clips.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "presentation/GameVideoPlayer.h"
#include "tests/content/ContentFixture.h"

namespace velmora::content_test {
namespace {

// The tests count log lines by this text, so it has to match the message that the hand-over
// writes.
constexpr const char* missingClipError = "Move clip is missing, its combination plays no video";

class ClipPairingTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The rules and the sequencer both have to exist before an episode is set, because
        // SetCurrData hands its tables to one and its clips to the other.
        GameObject::Create("Rules")->AddComponent<GameManager>();
        sequencer = GameObject::Create("Videos")->AddComponent<GameVideoPlayer>();
        SaveManager::CreateDefaultDatas();
        data = BuildCard(nullptr).root->AddComponent<EpisodeData>(Shipped("MirelEp1"));
        // Keys and clip paths belong together by position alone, so every check below rests on the
        // two lists having equal length.
        ASSERT_EQ(data->combinationsNames.size(), data->videosPaths.size());
        ASSERT_GT(data->videosPaths.size(), 4u);
    }
    void TearDown() override {
        // The static reference outlives the test, so it is dropped here before the base fixture
        // takes down the rest.
        GameVideoPlayer::single.reset();
        ContentTest::TearDown();
    }

    // Caches a package holding every loop clip and every move clip but the ones at missing.
    std::vector<VideoClipRef> CachePackageWithout(const std::set<std::size_t>& missing) {
        // The result keeps one place per key, with an empty reference where a clip is missing,
        // while the package gets a list without gaps. With clip 0 missing, the first move clip in
        // the package belongs to key 1, so pairing by package order would shift every key.
        std::vector<VideoClipRef> moves(data->videosPaths.size());
        CachedVideos::Clips clips;
        for (const std::string& name : data->loopVideosPaths) {
            clips.push_back(VideoClip::Create({name, 100, 30.0, 0}));
        }
        for (std::size_t k = 0; k < data->videosPaths.size(); ++k) {
            if (missing.contains(k)) continue;
            moves[k] = VideoClip::Create({data->videosPaths[k], 100, 30.0, 0});
            clips.push_back(moves[k]);
        }
        CachedVideos::GiveClips("Mirel", std::move(clips));
        return moves;
    }

    GameVideoPlayer* sequencer = nullptr;
    EpisodeData* data = nullptr;
};

TEST_F(ClipPairingTest, AMissingClipLeavesItsKeyWithoutAVideoAndNoOtherKeyMoves) {
    const std::size_t last = 47;  // the shipped first episode has 48 combinations
    // The gaps cover none, the first, one inside, the last, a run and a scattered set. A shift
    // shows up best with an early gap: without clip 2, key 2 would take the clip of place 3.
    const std::vector<std::set<std::size_t>> cases = {
        {}, {0}, {2}, {last}, {1, 2, 3}, {0, 5, last},
    };
    for (const std::set<std::size_t>& missing : cases) {
        SCOPED_TRACE("clips missing: " + std::to_string(missing.size()));
        ASSERT_EQ(data->videosPaths.size(), last + 1);
        // All cases share one fixture, so clips left from the case before would make a missing key
        // look as if it had been given one.
        CachedVideos::Clear();
        sequencer->videoClips.clear();
        const std::vector<VideoClipRef> moves = CachePackageWithout(missing);
        data->ChoseData();
        // Cleared after the choice and before the hand-over, so the count below holds only errors
        // logged by SetCurrData.
        log.Clear();
        EpisodeData::SetCurrData(data);

        EXPECT_EQ(log.Count(missingClipError), missing.size());
        // With clips 0, 5 and 47 missing, 48 - 3 = 45 keys are left in the map; a missing clip
        // gets no entry at all, not an empty one.
        EXPECT_EQ(sequencer->videoClips.size(), moves.size() - missing.size());
        for (std::size_t k = 0; k < moves.size(); ++k) {
            const std::string& key = data->combinationsNames[k];
            auto found = sequencer->videoClips.find(key);
            if (missing.contains(k)) {
                EXPECT_EQ(found, sequencer->videoClips.end()) << "key " << key << " got a clip";
            } else {
                // Has to stop the test on failure, since the next check reads through the
                // iterator.
                ASSERT_NE(found, sequencer->videoClips.end()) << "key " << key << " lost its clip";
                EXPECT_EQ(found->second, moves[k])
                    << "key " << key << " got the clip of another place";
            }
        }
    }
}

TEST_F(ClipPairingTest, TheRulesStillKnowEveryKeyWhenAClipIsMissing) {
    CachePackageWithout({3});
    data->ChoseData();
    EpisodeData::SetCurrData(data);
    ASSERT_TRUE(GameManager::single);
    // The rules get an irritation entry for every key, including key 3, whose clip is missing, so
    // that move can still be played.
    EXPECT_EQ(GameManager::single->angers.size(), data->combinationsNames.size());
    EXPECT_TRUE(log.ContainsError(missingClipError));
    EXPECT_EQ(sequencer->loopVideoClips.size(), data->loopVideosPaths.size());
}

TEST_F(ClipPairingTest, MoveClipsShorterThanTheKeysLeaveTheRestWithoutVideos) {
    const VideoClipRef first = VideoClip::Create({"only", 100, 30.0, 0});
    // Set directly, without ChoseData, so the hand-over meets a list of one clip against 48 keys.
    // The first key gets it and the other 47 are each reported as missing.
    data->videos = {first};
    log.Clear();
    EpisodeData::SetCurrData(data);
    ASSERT_EQ(sequencer->videoClips.size(), 1u);
    EXPECT_EQ(sequencer->videoClips.at(data->combinationsNames[0]), first);
    EXPECT_EQ(log.Count(missingClipError), data->combinationsNames.size() - 1);
}

}  // namespace
}  // namespace velmora::content_test
