// Decodes clips made at test time with the ffmpeg command-line tool: a tiny one (half a
// second of red, then half a second of blue, 30 fps, with a tone), clips in containers and
// codecs the packages never use, damaged ones, and a clip shaped like the game's videos whose
// pictures carry their own frame number.

#include <SDL2/SDL.h>  // tests_media has no SDL include folder; the libraries link SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FfmpegClips.h"
#include "MediaFixture.h"
#include "platform/core/Log.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/desktop/SdlTextureCache.h"

namespace velmora::testing {
namespace {

constexpr int ClipFrames = 30;
constexpr double ClipFps = 30;

const std::string RedBlueInputs =
    "-f lavfi -i color=c=red:s=32x24:r=30:d=0.5"
    " -f lavfi -i color=c=blue:s=32x24:r=30:d=0.5"
    " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1"
    " -filter_complex \"[0:v][1:v]concat=n=2:v=1:a=0[v]\" -map \"[v]\" -map 2:a -shortest";

Bytes ClipBytes() {
    return MadeClip("redblue.mp4",
                    RedBlueInputs + " -c:v libx264 -pix_fmt yuv420p -crf 10 -c:a aac");
}

// 640x360 H.264 with AAC sound at 48 kHz, 30 fps, 3 s, its index first. Each picture shows its
// frame number as seven vertical stripes, stripe b light when bit b of the number is set; the
// sound is a tone from the middle to the end of every second.
Bytes DemoBytes() {
    return MadeClip("demo.mp4",
                    "-f lavfi -i \"color=c=black:s=640x360:r=30:d=3,format=yuv420p,"
                    "geq=lum='if(mod(floor(N/pow(2,floor(X*7/W))),2),235,16)':cb=128:cr=128\""
                    " -f lavfi -i \"aevalsrc=exprs='if(gte(mod(t,1),0.5),0.5*sin(2*PI*440*t),0)'"
                    ":s=48000:d=3\" -c:v libx264 -pix_fmt yuv420p -preset veryfast -c:a aac"
                    " -movflags +faststart");
}

// The frame number the stripes of a demo picture show, or -1 without pixels.
std::int64_t FrameNumberIn(const VideoFrame& picture) {
    if (!picture.HasPixels()) return -1;
    std::int64_t number = 0;
    for (int bit = 0; bit < 7; ++bit) {
        std::size_t x = static_cast<std::size_t>((2 * bit + 1) * picture.width / 14);
        std::size_t at = (static_cast<std::size_t>(picture.height / 2) *
                              static_cast<std::size_t>(picture.width) +
                          x) *
                         4;
        if (picture.pixels[at] > 128) number |= std::int64_t{1} << bit;
    }
    return number;
}

// The first `fraction` of bytes, as a clip cut short in a download would be.
Bytes Cut(const Bytes& bytes, double fraction) {
    if (!bytes) return nullptr;
    auto size = static_cast<std::ptrdiff_t>(static_cast<double>(bytes->size()) * fraction);
    return std::make_shared<std::vector<std::byte>>(bytes->begin(), bytes->begin() + size);
}

class FfmpegVideoBackendTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        if (!HaveFfmpeg())
            GTEST_SKIP() << "the ffmpeg command-line tool is missing: no clip to decode";
        ASSERT_NE(ClipBytes(), nullptr) << "ffmpeg could not make the test clip";
        previous = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
            auto backend = std::make_unique<FfmpegVideoBackend>();
            backend->SetWaitForPictures(true);
            return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
        });
        runner.SetFramesPerSecond(60);
    }
    void TearDown() override {
        VideoPlayer::SetBackendFactory(previous);
        MediaTest::TearDown();
    }

    static VideoClipRef DecodableClip() {
        Bytes bytes = ClipBytes();
        return VideoClip::Create({"redblue", ClipFrames, ClipFps, 0}, *bytes, bytes);
    }

    // The colour in the middle of the picture shown: 'r', 'b' or '?'.
    static char ShownColour(const VideoPlayer* player) {
        const VideoFrame& picture = player->targetTexture()->frame();
        if (!picture.HasPixels()) return '?';
        std::size_t at =
            (static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2) * 4;
        int red = picture.pixels[at];
        int blue = picture.pixels[at + 2];
        if (red > 180 && blue < 80) return 'r';
        if (blue > 180 && red < 80) return 'b';
        return '?';
    }

    VideoPlayer::BackendFactory previous;
};

TEST_F(FfmpegVideoBackendTest, PreparesPlaysAndEndsWithTheRightPictures) {
    VideoPlayer* player = MakePlayer("desktop");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetClip(DecodableClip());
    player->Prepare();
    RunUntilPrepared(player, 30);
    const VideoFrame& first = player->targetTexture()->frame();
    EXPECT_EQ(first.width, 32);
    EXPECT_EQ(first.height, 24);
    EXPECT_EQ(first.frameIndex, 0);
    EXPECT_EQ(ShownColour(player), 'r');

    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return player->frame() >= 20; }, 200));
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, player->frame());
    EXPECT_EQ(ShownColour(player), 'b');

    ASSERT_TRUE(runner.RunUntil([&] { return !player->isPlaying(); }, 200));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->frame(), ClipFrames);
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, ClipFrames - 1);
}

TEST_F(FfmpegVideoBackendTest, JumpsShowThePictureOfTheFrame) {
    VideoPlayer* player = MakePlayer("seek");
    player->SetClip(DecodableClip());
    player->Prepare();
    RunUntilPrepared(player, 30);
    struct Jump {
        std::int64_t frame;
        char colour;
    };
    for (Jump jump : {Jump{25, 'b'}, Jump{3, 'r'}, Jump{29, 'b'}, Jump{0, 'r'}}) {
        SCOPED_TRACE(jump.frame);
        player->SetFrame(jump.frame);
        runner.RunFrame();
        EXPECT_EQ(player->targetTexture()->frame().frameIndex, jump.frame);
        EXPECT_EQ(ShownColour(player), jump.colour);
    }
}

TEST_F(FfmpegVideoBackendTest, LoopingStartsThePicturesAgain) {
    VideoPlayer* player = MakePlayer("loop");
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->SetLooping(true);
    player->SetClip(DecodableClip());
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return ends == 1 && player->frame() >= 5; }, 400));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, player->frame());
    EXPECT_EQ(ShownColour(player), 'r');
}

TEST_F(FfmpegVideoBackendTest, SoundReachesTheFeed) {
    VideoPlayer* player = MakePlayer("sound");
    AudioSource* source = MakeSource("sound");
    player->SetTargetAudioSource(source);
    player->SetClip(DecodableClip());
    player->Play();
    RunUntilPrepared(player, 30);
    ASSERT_NE(source->feed(), nullptr);
    EXPECT_TRUE(source->isPlaying());

    // The worker decodes sound as it reads ahead; read until a tone shows (bounded).
    std::vector<float> samples(4800 * 2);
    float peak = 0;
    for (int attempt = 0; attempt < 100 && peak < 0.05f; ++attempt) {
        std::size_t frames = source->feed()->Read(samples, 48000, 2);
        for (std::size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(samples[i]));
        if (peak < 0.05f) runner.RunFrame();
    }
    EXPECT_GT(peak, 0.05f) << "the tone (amplitude 1/8) reaches the feed";
}

// Whatever the bytes, a clip that cannot be played is reported once, shows nothing (not the
// picture of the clip before it) and leaves the player stopped, so the game goes on.
TEST_F(FfmpegVideoBackendTest, ClipsThatCannotBePlayedAreReportedOnceAndShowNothing) {
    const std::string tiny = "-f lavfi -i color=c=red:s=32x24:r=30:d=1";
    auto garbage = std::make_shared<std::vector<std::byte>>(4096, std::byte{0x5a});
    struct Case {
        const char* why;
        Bytes bytes;  // null: a clip without bytes
        const char* says;
    };
    const Case cases[] = {
        {"garbage", garbage, "not a complete MP4 video"},
        {"no bytes", nullptr, "no bytes to decode"},
        {"Matroska", MadeClip("h264.mkv", tiny + " -c:v libx264 -pix_fmt yuv420p"),
         "not a complete MP4 video"},
        {"MPEG-4 Part 2 in AVI", MadeClip("part2.avi", tiny + " -c:v mpeg4"),
         "not a complete MP4 video"},
        {"MPEG-4 Part 2 in MP4", MadeClip("part2.mp4", tiny + " -c:v mpeg4"), "not H.264"},
        {"MP3 sound",
         MadeClip("mp3sound.mp4", tiny + " -f lavfi -i sine=d=1 -c:v libx264 -c:a libmp3lame"),
         "sound is MP3 (MPEG audio layer 3), not AAC"},
        // The display matrix is written when the pictures are copied, not when encoded.
        {"turned a quarter",
         MadeClip("turned.mp4", tiny +
                                    " -c:v libx264 -f mpegts - | ffmpeg -hide_banner"
                                    " -loglevel error -y -i - -c copy -metadata:s:v:0 rotate=90"),
         "turned by 90 degrees by its metadata"},
        {"cut before its index", Cut(ClipBytes(), 0.5), "not a complete MP4 video"},
        {"cut after its index", Cut(DemoBytes(), 0.5), "cut short or damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        VideoPlayer* player = MakePlayer(c.why);
        // A picture of a good clip first: it must not stay on screen.
        player->SetClip(DecodableClip());
        player->Prepare();
        RunUntilPrepared(player, 30);
        ASSERT_TRUE(player->targetTexture()->frame().HasPixels());

        VideoClipRef bad = c.bytes ? VideoClip::Create({c.why, 90, 30, 0}, *c.bytes, c.bytes)
                                   : VideoClip::Create({c.why, 90, 30, 0});
        ASSERT_NE(bad, nullptr);
        LogCapture log;
        int errors = 0;
        player->errorReceived.Add([&](VideoPlayer&) { ++errors; });
        player->SetClip(bad);
        player->Play();
        runner.RunUntil([&] { return errors > 0; }, 300);
        runner.RunFrames(10);  // nothing more is said
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(std::count_if(
                      log.Lines().begin(), log.Lines().end(),
                      [](const LogCapture::Line& line) { return line.level == LogLevel::Error; }),
                  1);
        EXPECT_TRUE(log.ContainsError("Video clip could not be played"));
        EXPECT_NE(player->lastError().find(c.why), std::string::npos) << player->lastError();
        EXPECT_NE(player->lastError().find(c.says), std::string::npos) << player->lastError();
        EXPECT_FALSE(player->isPrepared());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->targetTexture()->frame().HasPixels());
        GameObject::Destroy(player->gameObject());
    }
}

// A clip shaped like the game's videos: 640x360 H.264 with AAC sound, 30 fps, 3 s.
class FfmpegDemoClipTest : public FfmpegVideoBackendTest {
protected:
    static constexpr int Frames = 90;
    static constexpr double Fps = 30;
    static constexpr int Rate = FfmpegVideoBackend::FeedSampleRate;

    void SetUp() override {
        FfmpegVideoBackendTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NE(DemoBytes(), nullptr) << "ffmpeg could not make the demo clip";
        player = MakePlayer("demo");
        Bytes bytes = DemoBytes();
        player->SetClip(VideoClip::Create({"demo", Frames, Fps, 0}, *bytes, bytes));
    }

    VideoPlayer* player = nullptr;
};

TEST_F(FfmpegDemoClipTest, ShowsEveryFrameInTurnWithItsOwnPicture) {
    std::vector<std::int64_t> shown;
    player->frameReady.Add([&](VideoPlayer& p) {
        const VideoFrame& picture = p.targetTexture()->frame();
        EXPECT_EQ(FrameNumberIn(picture), picture.frameIndex);
        shown.push_back(picture.frameIndex);
    });
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return player->isPrepared() && !player->isPlaying(); }, 400));
    EXPECT_EQ(player->frameCount(), Frames);
    EXPECT_EQ(player->frame(), Frames);
    // At 60 game frames a second every picture of the 30 fps clip is shown, once, in order.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(Frames));
    for (int i = 0; i < Frames; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], i);
}

TEST_F(FfmpegDemoClipTest, TheFrameAt98PercentIsThatFrame) {
    player->Prepare();
    RunUntilPrepared(player, 30);
    const auto at98 = static_cast<std::int64_t>(std::lround(0.98 * Frames));  // 88
    player->SetFrame(at98);
    runner.RunFrame();
    EXPECT_EQ(player->targetTexture()->frame().frameIndex, at98);
    EXPECT_EQ(FrameNumberIn(player->targetTexture()->frame()), at98);
}

// An idle clip loops by its watcher jumping to frame 1 at every end: the pictures go on from
// frame 1, each with its own number.
TEST_F(FfmpegDemoClipTest, LoopingFromFrameOneShowsFrameOneOn) {
    int ends = 0;
    std::vector<std::int64_t> afterEnd;
    player->SetLooping(true);
    player->loopPointReached.Add([&](VideoPlayer& p) {
        ++ends;
        p.SetFrame(1);
    });
    player->frameReady.Add([&](VideoPlayer& p) {
        const VideoFrame& picture = p.targetTexture()->frame();
        EXPECT_EQ(FrameNumberIn(picture), picture.frameIndex);
        if (ends == 1) afterEnd.push_back(picture.frameIndex);
    });
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return ends == 1 && player->frame() >= 10; }, 400));
    EXPECT_TRUE(player->isPlaying());
    // The frame the end is reached shows the wrapped picture (frame 0) before the watcher's
    // jump takes effect; from the next frame on the pictures run from frame 1.
    ASSERT_FALSE(afterEnd.empty());
    if (afterEnd.front() == 0) afterEnd.erase(afterEnd.begin());
    ASSERT_GE(afterEnd.size(), 9u);
    for (std::size_t i = 0; i < afterEnd.size(); ++i)
        EXPECT_EQ(afterEnd[i], static_cast<std::int64_t>(i) + 1) << "picture " << i;
}

// The sound is a tone from the middle of every second. Reading the feed as a sound card would
// (the game frame's worth of samples each frame), each tone starts within 40 ms of its place
// in the clip, and the picture shown then is within 40 ms of the sound.
TEST_F(FfmpegDemoClipTest, SoundAndPictureStayWithin40Milliseconds) {
    AudioSource* source = MakeSource("demo sound");
    player->SetTargetAudioSource(source);
    bool started = false;
    player->started.Add([&](VideoPlayer&) { started = true; });
    player->Play();
    ASSERT_TRUE(runner.RunUntil([&] { return started; }, 30));
    ASSERT_NE(source->feed(), nullptr);

    const std::size_t perFrame = Rate / 60;
    std::vector<float> chunk(perFrame * 2);
    std::int64_t consumed = 0;
    bool sounding = false;
    std::vector<double> onsets;
    for (int frame = 0; frame < 200 && player->isPlaying(); ++frame) {
        runner.RunFrame();
        std::size_t read = source->feed()->Read(chunk, Rate, 2);
        for (std::size_t i = 0; i < read; ++i) {
            bool loud = std::fabs(chunk[i * 2]) > 0.1f;
            if (loud && !sounding) {
                double soundTime =
                    static_cast<double>(consumed + static_cast<std::int64_t>(i)) / Rate;
                double pictureTime =
                    static_cast<double>(player->targetTexture()->frame().frameIndex) / Fps;
                onsets.push_back(soundTime);
                EXPECT_NEAR(pictureTime, soundTime, 0.040) << "tone " << onsets.size();
            }
            if (loud) sounding = true;
            // The tone stops at each whole second; a quiet stretch (not a zero crossing) ends it.
            if (!loud && sounding && i + 48 < read &&
                std::all_of(chunk.begin() + static_cast<std::ptrdiff_t>(i * 2),
                            chunk.begin() + static_cast<std::ptrdiff_t>((i + 48) * 2),
                            [](float v) { return std::fabs(v) < 0.1f; }))
                sounding = false;
        }
        consumed += static_cast<std::int64_t>(read);
    }
    ASSERT_EQ(onsets.size(), 3u) << "a tone starts at 0.5, 1.5 and 2.5 s";
    for (std::size_t k = 0; k < onsets.size(); ++k)
        EXPECT_NEAR(onsets[k], 0.5 + static_cast<double>(k), 0.040) << "tone " << k;
}

// The decoded planes reach a streaming texture as they are: drawn by SDL's software renderer
// they show the same picture as the RGBA conversion, also when no RGBA is made at all.
TEST_F(FfmpegDemoClipTest, PlanesDrawTheSamePictureAsRgba) {
    struct Case {
        const char* why;
        VideoPictureKinds kinds;
    };
    for (Case c : {Case{"planes and RGBA", {true, true}}, Case{"planes only", {true, false}}}) {
        SCOPED_TRACE(c.why);
        FfmpegVideoBackend backend;
        backend.SetWaitForPictures(true);
        backend.SetPictureKinds(c.kinds);
        Bytes bytes = DemoBytes();
        backend.SetClip(VideoClip::Create({"demo", Frames, Fps, 0}, *bytes, bytes));
        auto output = std::make_shared<VideoOutput>();
        backend.Prepare();
        for (int call = 0; call < 10 && !backend.IsPrepared(); ++call) backend.Advance(0, *output);
        ASSERT_TRUE(backend.IsPrepared());

        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        {
            SdlTextureCache cache(renderer);
            for (std::int64_t frame : {37, 88}) {
                SCOPED_TRACE(frame);
                backend.SeekFrame(frame);
                backend.Advance(0, *output);
                const VideoFrame& picture = output->frame();
                ASSERT_EQ(picture.frameIndex, frame);
                ASSERT_TRUE(picture.HasPlanes());
                EXPECT_EQ(picture.HasPixels(), c.kinds.rgba);
                SDL_Texture* texture = cache.FindVideo(output);
                ASSERT_NE(texture, nullptr);
                SDL_RenderClear(renderer);
                SDL_RenderCopy(renderer, texture, nullptr, nullptr);
                SDL_RenderPresent(renderer);

                VideoFrame drawn;
                drawn.width = surface->w;
                drawn.height = surface->h;
                const auto* row0 = static_cast<const std::uint8_t*>(surface->pixels);
                for (int y = 0; y < surface->h; ++y) {
                    drawn.pixels.insert(drawn.pixels.end(), row0 + y * surface->pitch,
                                        row0 + y * surface->pitch + surface->w * 4);
                }
                EXPECT_EQ(FrameNumberIn(drawn), frame);
                if (c.kinds.rgba) {
                    double difference = 0;
                    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
                        difference += std::abs(int{drawn.pixels[i]} - int{picture.pixels[i]});
                    EXPECT_LT(difference / static_cast<double>(drawn.pixels.size()), 4.0)
                        << "mean difference per channel from the RGBA picture";
                }
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

}  // namespace
}  // namespace velmora::testing
