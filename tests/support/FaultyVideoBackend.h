#pragma once
// A video backend that behaves like the simulated one, except for the clips it is told are
// bad: such a clip reports an error as the desktop decoder does for a damaged file (the
// preparation is forgotten, the picture cleared, the error reported once per attempt), either
// on opening or once playback reaches a given frame; or it never becomes ready at all, as a
// decoder that hangs. Installed for every player made while a FaultyVideoBackend::Install
// lives, so scene-built players get it too.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/headless/SimulatedVideoBackend.h"
#include "platform/media/VideoPlayer.h"

namespace velmora::testing {

enum class ClipFault {
    AtOpen,        // the first Advance after Prepare reports the error
    WhilePlaying,  // the error comes once playback reaches the given frame
    NeverReady,    // preparing never ends and nothing is reported
};

struct ClipFaultPlan {
    ClipFault fault = ClipFault::AtOpen;
    std::int64_t atFrame = 0;  // for WhilePlaying
};

class FaultyVideoBackend : public VideoPlaybackBackend {
public:
    using Plans = std::map<std::string, ClipFaultPlan>;

    explicit FaultyVideoBackend(std::shared_ptr<const Plans> plans) : plans(std::move(plans)) {}

    // Makes every later player use a faulty backend until this goes away. The plans (by clip
    // name) may be changed at any time; a player looks its clip up when the clip is set.
    class Install {
    public:
        Install() {
            previous = VideoPlayer::SetBackendFactory([shared = plans](VideoPlayer&) {
                return std::unique_ptr<VideoPlaybackBackend>(
                    std::make_unique<FaultyVideoBackend>(shared));
            });
        }
        ~Install() { VideoPlayer::SetBackendFactory(std::move(previous)); }
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

        void Plan(const std::string& clipName, ClipFaultPlan plan) { (*plans)[clipName] = plan; }

    private:
        std::shared_ptr<Plans> plans = std::make_shared<Plans>();
        VideoPlayer::BackendFactory previous;
    };

    void SetClip(const VideoClipRef& value) override {
        clip = value;
        plan = nullptr;
        if (clip) {
            auto found = plans->find(clip->name());
            if (found != plans->end()) plan = &found->second;
        }
        failed = false;
        inner.SetClip(value);
    }
    void Prepare() override {
        if (!clip) return;
        failed = false;
        armed = true;
        inner.Prepare();
    }
    void Play() override {
        if (!clip) return;
        if (failed) Prepare();
        armed = true;
        inner.Play();
    }
    void Pause() override { inner.Pause(); }
    void Stop() override { inner.Stop(); }
    void SeekFrame(std::int64_t frame) override { inner.SeekFrame(frame); }
    void SetLooping(bool looping) override { inner.SetLooping(looping); }
    void SetPlaybackSpeed(float speed) override { inner.SetPlaybackSpeed(speed); }

    VideoBackendEvents Advance(double seconds, VideoOutput& output) override {
        if (plan == nullptr || failed)
            return failed ? VideoBackendEvents{} : inner.Advance(seconds, output);
        if (plan->fault == ClipFault::NeverReady) return {};
        if (plan->fault == ClipFault::AtOpen && armed) return Fail(output);
        VideoBackendEvents events = inner.Advance(seconds, output);
        if (plan->fault == ClipFault::WhilePlaying && inner.Frame() >= plan->atFrame) {
            return Fail(output);
        }
        return events;
    }

    bool IsPrepared() const override { return !failed && NotHanging() && inner.IsPrepared(); }
    bool IsPlaying() const override { return !failed && NotHanging() && inner.IsPlaying(); }
    std::int64_t Frame() const override { return inner.Frame(); }
    double Time() const override { return inner.Time(); }
    std::shared_ptr<AudioFeed> audioFeed() override { return inner.audioFeed(); }

private:
    bool NotHanging() const { return plan == nullptr || plan->fault != ClipFault::NeverReady; }

    VideoBackendEvents Fail(VideoOutput& output) {
        inner.Pause();
        failed = true;
        armed = false;
        output.Clear();
        VideoBackendEvents events;
        events.error = "Video clip " + clip->name() + ": the clip's data is damaged";
        return events;
    }

    std::shared_ptr<const Plans> plans;
    SimulatedVideoBackend inner;
    VideoClipRef clip;
    const ClipFaultPlan* plan = nullptr;
    bool failed = false;
    bool armed = false;
};

}  // namespace velmora::testing
