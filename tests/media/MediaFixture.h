#pragma once
// A fresh engine with a clean audio journal, and shorthands for clips and players.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/headless/SimulatedVideoBackend.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoPlayer.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

class MediaTest : public EngineTest {
protected:
    void SetUp() override { SimulatedAudioJournal::Shared().Clear(); }
    void TearDown() override {
        EngineTest::TearDown();
        SimulatedAudioJournal::Shared().Clear();
    }

    static VideoClipRef Clip(const std::string& name, std::int64_t frames, double fps) {
        VideoClipRef clip = VideoClip::Create({name, frames, fps, 0});
        EXPECT_NE(clip, nullptr);
        return clip;
    }

    static VideoPlayer* MakePlayer(const std::string& name) {
        return GameObject::Create(name)->AddComponent<VideoPlayer>();
    }

    static AudioSource* MakeSource(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    // Runs frames until the player is prepared; fails the test if it never is.
    void RunUntilPrepared(VideoPlayer* player, int maxFrames = 100) {
        ASSERT_TRUE(runner.RunUntil([player] { return player->isPrepared(); }, maxFrames));
    }

    SimulatedAudioJournal& journal = SimulatedAudioJournal::Shared();
};

}  // namespace velmora::testing
