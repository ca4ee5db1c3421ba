#include "platform/services/AnimationState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

enum Order { FadeInOrder = 0, FrameEventOrder = 1, PlayEndOrder = 2 };

}  // namespace

AnimationState::AnimationState(const AnimationData& animation, float fadeIn, int plays)
    : data(&animation),
      fadeInSeconds(std::max(fadeIn, 0.0f)),
      playTimes(plays),
      weight(fadeInSeconds > 0 ? 0.0f : 1.0f) {
    assert(plays >= 0 && "play times are 0 (for ever) or more");
    assert(animation.duration > 0 && "validated data has a positive duration");
}

float AnimationState::CurrentTime() const {
    if (complete) return data->duration;
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(data->duration)));
}

int AnimationState::CompletedPlays() const {
    if (complete) return playTimes;
    return static_cast<int>(std::floor(elapsed / data->duration));
}

void AnimationState::BeginFadeOut(float seconds) {
    fadingOut = true;
    fadeOutFrom = weight;
    fadeOutSeconds = std::max(seconds, 0.0f);
    fadeOutElapsed = 0;
    if (fadeOutSeconds == 0) weight = 0;
}

void AnimationState::Advance(float deltaSeconds, std::vector<Happening>& out) {
    assert(deltaSeconds > 0);
    const double total = playTimes > 0 ? static_cast<double>(playTimes) * data->duration
                                       : std::numeric_limits<double>::infinity();
    const bool wasComplete = complete;  // a finished play holds its last pose and says no more
    const double from = elapsed;
    const bool first = !advanced;
    advanced = true;
    elapsed = std::min(elapsed + deltaSeconds, total);

    if (fadingOut) {
        fadeOutElapsed += deltaSeconds;
        weight = fadeOutSeconds > 0
                     ? fadeOutFrom * std::max(0.0f, 1 - fadeOutElapsed / fadeOutSeconds)
                     : 0;
        return;
    }

    const std::size_t begin = out.size();
    if (!fadeInComplete) {
        fadeInElapsed += deltaSeconds;
        if (fadeInElapsed >= fadeInSeconds) {
            weight = 1;
            fadeInComplete = true;
            // A fade that ends exactly at the end of a play belongs to that play.
            const float duration = data->duration;
            int play = std::max(static_cast<int>(std::ceil(fadeInSeconds / duration)) - 1, 0);
            out.push_back({play, fadeInSeconds - static_cast<float>(play) * duration, FadeInOrder,
                           0, AnimationEventType::FadeInComplete, nullptr});
        } else {
            weight = fadeInElapsed / fadeInSeconds;
        }
    }
    // Reaching the end takes every event up to it, even one whose moment rounds a hair past
    // playTimes * duration.
    if (!wasComplete) {
        CollectFrameEvents(from, elapsed >= total ? elapsed + 1e-9 : elapsed, first, out);
        CollectPlayEnds(from, elapsed, out);
        if (elapsed >= total) complete = true;
    }
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(),
                     [](const Happening& a, const Happening& b) {
                         if (a.play != b.play) return a.play < b.play;
                         if (a.timeInPlay != b.timeInPlay) return a.timeInPlay < b.timeInPlay;
                         if (a.order != b.order) return a.order < b.order;
                         return a.sequence < b.sequence;
                     });
}

// An event of play k at time e happens at k * duration + e since the start. It fires when that
// moment lies in (from, to]; the first advance also takes the start itself, so an event at 0
// fires once.
void AnimationState::CollectFrameEvents(double from, double to, bool includeStart,
                                        std::vector<Happening>& out) {
    const double duration = data->duration;
    int firstPlay = static_cast<int>(std::floor(from / duration));
    int lastPlay = static_cast<int>(std::floor(to / duration));
    if (playTimes > 0) lastPlay = std::min(lastPlay, playTimes - 1);
    // An event at the very end of a play belongs to that play, whose index is one less.
    firstPlay = std::max(firstPlay - 1, 0);
    int sequence = 0;
    for (int play = firstPlay; play <= lastPlay; ++play) {
        for (const FrameEventData& event : data->events) {
            double at = play * duration + event.time;
            bool inside = at > from && at <= to;
            if (includeStart && at == 0) inside = true;
            if (inside) {
                out.push_back({play, event.time, FrameEventOrder, sequence++,
                               AnimationEventType::FrameEvent, &event});
            }
        }
    }
}

void AnimationState::CollectPlayEnds(double from, double to, std::vector<Happening>& out) {
    const double duration = data->duration;
    int firstEnd = static_cast<int>(std::floor(from / duration)) + 1;
    for (int end = firstEnd; end * duration <= to; ++end) {
        if (end * duration <= from) continue;
        bool last = playTimes > 0 && end >= playTimes;
        out.push_back({end - 1, data->duration, PlayEndOrder, end,
                       last ? AnimationEventType::Complete : AnimationEventType::LoopComplete,
                       nullptr});
        if (last) break;
    }
}

}  // namespace velmora
