/*
 * Turns JSON text into an immutable set of animations, or into a failure that names the first
 * fault found. Load reads the file and passes its text to Parse, which descends from the document
 * through animations to bones, tracks, keys and events. One Validator travels along with the field
 * path built so far; each reader returns false as soon as a check fails, and Parse then returns
 * the stored complaint. The readers fill local values, so a set is built only after everything in
 * it has passed.
 */
#include "platform/services/SkeletonDataLoader.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/DataPath.h"
#include "platform/core/WholeFile.h"

namespace velmora {
namespace {

using Json = nlohmann::json;

// Walks one document and keeps the first complaint, placed at the source and the field; every
// check that fails returns false, so the parse stops at the first fault.
class Validator {
public:
    explicit Validator(std::string_view source) : source(source) {}

    bool Fail(const std::string& field, const std::string& what) {
        if (!complaint) complaint = Failure::At(source + ": " + field, what);
        return false;
    }
    // The first complaint; only after a check has failed.
    const Failure& Failed() const {
        assert(complaint.has_value() && "a check that fails leaves its complaint");
        return *complaint;
    }

    // The caller must have checked that object is a JSON object, since iterators over other JSON
    // values have no key. This catches only surplus fields; required ones are tested separately by
    // each reader.
    bool OnlyFields(const Json& object, const std::string& field,
                    std::initializer_list<const char*> allowed, const char* what) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = std::any_of(allowed.begin(), allowed.end(),
                                     [&](const char* name) { return it.key() == name; });
            if (!known)
                return Fail(Join(field, it.key()), std::string("is not a field of ") + what);
        }
        return true;
    }

    bool Number(const Json& value, const std::string& field, float& out) {
        if (!value.is_number()) return Fail(field, "must be a number");
        double number = value.get<double>();
        // The limit of 1e30 lies well inside the range of float, so the cast below cannot overflow
        // to infinity.
        if (!std::isfinite(number) || std::fabs(number) > 1e30)
            return Fail(field, "must be a finite number");
        out = static_cast<float>(number);
        return true;
    }

    bool Time(const Json& key, const std::string& field, float duration, float& out) {
        // The presence test must come first, because the const operator[] of the JSON library may
        // not be used with a key that does not exist.
        if (!key.contains("time")) return Fail(Join(field, "time"), "is missing");
        if (!Number(key["time"], Join(field, "time"), out)) return false;
        // Both ends are allowed. The time and the duration were each rounded to float in the same
        // way, so an event at 0.4 in an animation of 0.4 seconds passes.
        if (out < 0 || out > duration)
            return Fail(Join(field, "time"), "must lie within 0 and the duration");
        return true;
    }

    // An empty field stands for the document root, so Join("", "animations") gives "animations"
    // without a leading dot.
    static std::string Join(const std::string& field, const std::string& name) {
        return field.empty() ? name : field + "." + name;
    }
    static std::string Index(const std::string& field, std::size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    std::string source;
    std::optional<Failure> complaint;
};

// Only Alpha changes a check, in ReadFloatValue; the vector reader is not given the kind at all.
enum class TrackKind { Position, Scale, Rotation, Alpha };

bool ReadVectorValue(Validator& v, const Json& value, const std::string& field, Vector2& out) {
    // The size is checked before value[0] and value[1] are read, so both indexes exist.
    if (!value.is_array() || value.size() != 2)
        return v.Fail(field, "must be an array of two numbers [x, y]");
    return v.Number(value[0], Validator::Index(field, 0), out.x) &&
           v.Number(value[1], Validator::Index(field, 1), out.y);
}

bool ReadFloatValue(Validator& v, const Json& value, const std::string& field, TrackKind kind,
                    float& out) {
    if (!v.Number(value, field, out)) return false;
    // Position, scale and rotation have no such limit: a rotation of 720 is accepted, while an
    // alpha of 1.5 is refused.
    if (kind == TrackKind::Alpha && (out < 0 || out > 1))
        return v.Fail(field, "must lie within 0 and 1");
    return true;
}

// Reads the keys of one track into keys (FloatKey or Vector2Key).
template <class Key>
bool ReadTrack(Validator& v, const Json& track, const std::string& field, TrackKind kind,
               float duration, std::vector<Key>& keys) {
    // An empty array is refused because SampleKeys needs a key to return. Data that does not
    // animate a property leaves the track out instead.
    if (!track.is_array() || track.empty())
        return v.Fail(field, "must be a non-empty array of keys");
    for (std::size_t i = 0; i < track.size(); ++i) {
        const Json& key = track[i];
        std::string keyField = Validator::Index(field, i);
        if (!key.is_object()) return v.Fail(keyField, "must be an object with time and value");
        if (!v.OnlyFields(key, keyField, {"time", "value"}, "a key")) return false;
        Key read;
        if (!v.Time(key, keyField, duration, read.time)) return false;
        // Equal times are accepted and make a jump: with keys at 0, 0.2 and 0.2, sampling just
        // before 0.2 approaches the second key's value, and at 0.2 it returns the third's. The
        // first key has no predecessor to compare with.
        if (!keys.empty() && read.time < keys.back().time) {
            return v.Fail(Validator::Join(keyField, "time"),
                          "must not be below the previous key's time");
        }
        if (!key.contains("value")) return v.Fail(Validator::Join(keyField, "value"), "is missing");
        std::string valueField = Validator::Join(keyField, "value");
        bool ok;
        // The choice has to be made at compile time, as read.value is a Vector2 for one key type
        // and a float for the other, and neither reader accepts both.
        if constexpr (std::is_same_v<Key, Vector2Key>) {
            ok = ReadVectorValue(v, key["value"], valueField, read.value);
        } else {
            ok = ReadFloatValue(v, key["value"], valueField, kind, read.value);
        }
        if (!ok) return false;
        keys.push_back(read);
    }
    return true;
}

bool ReadBone(Validator& v, const std::string& name, const Json& tracks, const std::string& field,
              float duration, BoneTimeline& out) {
    // Bone paths are the keys of a JSON object, where an empty text is legal, so it has to be
    // refused here.
    if (name.empty()) return v.Fail(field, "a bone path must not be empty");
    if (!tracks.is_object()) return v.Fail(field, "must be an object of tracks");
    if (!v.OnlyFields(tracks, field, {"position", "scale", "rotation", "alpha"}, "a bone"))
        return false;
    out.bone = name;
    auto track = [&](const char* key) { return Validator::Join(field, key); };
    // A missing track is no error. Its vector stays empty, which ApplyPose takes to mean that the
    // animation does not move that property.
    if (tracks.contains("position") && !ReadTrack(v, tracks["position"], track("position"),
                                                  TrackKind::Position, duration, out.position)) {
        return false;
    }
    if (tracks.contains("scale") &&
        !ReadTrack(v, tracks["scale"], track("scale"), TrackKind::Scale, duration, out.scale)) {
        return false;
    }
    if (tracks.contains("rotation") && !ReadTrack(v, tracks["rotation"], track("rotation"),
                                                  TrackKind::Rotation, duration, out.rotation)) {
        return false;
    }
    if (tracks.contains("alpha") &&
        !ReadTrack(v, tracks["alpha"], track("alpha"), TrackKind::Alpha, duration, out.alpha)) {
        return false;
    }
    return true;
}

bool ReadEvents(Validator& v, const Json& events, const std::string& field, float duration,
                std::vector<FrameEventData>& out) {
    if (!events.is_array()) return v.Fail(field, "must be an array of events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json& event = events[i];
        std::string eventField = Validator::Index(field, i);
        if (!event.is_object()) return v.Fail(eventField, "must be an object with time and name");
        if (!v.OnlyFields(event, eventField, {"time", "name"}, "an event")) return false;
        FrameEventData read;
        if (!v.Time(event, eventField, duration, read.time)) return false;
        std::string nameField = Validator::Join(eventField, "name");
        if (!event.contains("name")) return v.Fail(nameField, "is missing");
        // The type is tested first, since get<std::string>() throws on a value that is not a text.
        if (!event["name"].is_string() || event["name"].get<std::string>().empty()) {
            return v.Fail(nameField, "must be a non-empty text");
        }
        read.name = event["name"].get<std::string>();
        out.push_back(std::move(read));
    }
    // Unlike keys, events may stand in any order in the file. The sort is stable, so events
    // written at 0.3, 0.1 and 0.3 come out as the second, the first and the third.
    std::stable_sort(out.begin(), out.end(), [](const FrameEventData& a, const FrameEventData& b) {
        return a.time < b.time;
    });
    return true;
}

// Reads one animation into out. The duration has to be read before the bones and events, because
// their times are checked against it; on failure out may be left partly filled, and Parse discards
// it.
bool ReadAnimation(Validator& v, const std::string& name, const Json& body, AnimationData& out) {
    std::string field = Validator::Join("animations", name);
    if (!body.is_object()) return v.Fail(field, "must be an object");
    if (!v.OnlyFields(body, field, {"duration", "fadeIn", "bones", "events"}, "an animation"))
        return false;
    out.name = name;
    std::string durationField = Validator::Join(field, "duration");
    if (!body.contains("duration")) return v.Fail(durationField, "is missing");
    if (!v.Number(body["duration"], durationField, out.duration)) return false;
    // The value has already been rounded to float, so a duration written as 0.01 equals 0.01f and
    // passes.
    if (out.duration < 0.01f) return v.Fail(durationField, "must be at least 0.01 seconds");
    if (body.contains("fadeIn")) {
        std::string fadeField = Validator::Join(field, "fadeIn");
        if (!v.Number(body["fadeIn"], fadeField, out.fadeIn)) return false;
        // Zero is allowed and is also what an absent field leaves. Refusing negative values
        // matters because FadeIn falls back on this number when its own argument is negative.
        if (out.fadeIn < 0) return v.Fail(fadeField, "must not be negative");
    }
    if (body.contains("bones")) {
        const Json& bones = body["bones"];
        std::string bonesField = Validator::Join(field, "bones");
        if (!bones.is_object())
            return v.Fail(bonesField, "must be an object from bone path to tracks");
        // Keys of a parsed object are unique, so each path yields one timeline per animation, and
        // FindTimeline can stop at its first match.
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            BoneTimeline timeline;
            if (!ReadBone(v, it.key(), it.value(), Validator::Join(bonesField, it.key()),
                          out.duration, timeline)) {
                return false;
            }
            out.bones.push_back(std::move(timeline));
        }
    }
    if (body.contains("events") && !ReadEvents(v, body["events"], Validator::Join(field, "events"),
                                               out.duration, out.events)) {
        return false;
    }
    return true;
}

}  // namespace

SkeletonDataLoader::Result SkeletonDataLoader::Parse(std::string_view text,
                                                     std::string_view sourceName) {
    Validator v(sourceName);
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. It
    // must be tested before root is used in any other way.
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        v.Fail("(document)", "is not valid JSON");
        return v.Failed();
    }
    // Valid JSON may also be an array or a bare number, and OnlyFields needs an object to walk.
    if (!root.is_object()) {
        v.Fail("(document)", "must be an object");
        return v.Failed();
    }
    if (!v.OnlyFields(root, "", {"animations"}, "an animation set")) return v.Failed();
    if (!root.contains("animations")) {
        v.Fail("animations", "is missing");
        return v.Failed();
    }
    const Json& animations = root["animations"];
    // An empty animations object is refused too, so a successfully loaded set holds at least one
    // animation.
    if (!animations.is_object() || animations.empty()) {
        v.Fail("animations", "must be an object holding at least one animation");
        return v.Failed();
    }
    std::vector<AnimationData> read;
    for (auto it = animations.begin(); it != animations.end(); ++it) {
        if (it.key().empty()) {
            v.Fail("animations", "an animation name must not be empty");
            return v.Failed();
        }
        AnimationData animation;
        if (!ReadAnimation(v, it.key(), it.value(), animation)) return v.Failed();
        read.push_back(std::move(animation));
    }
    // The set is shared as const, so several components can play from it without one changing it
    // for the others.
    return Result::Success(
        std::make_shared<const SkeletonData>(std::string(sourceName), std::move(read)));
}

SkeletonDataLoader::Result SkeletonDataLoader::Load(std::string_view relativePath) {
    VELMORA_TRY_ASSIGN(text, ReadWholeFile(DataPath(relativePath), std::string(relativePath)));
    // Nothing in the returned set points into text: names are copied into strings of their own, so
    // text may end with this call.
    return Parse(text, relativePath);
}

}  // namespace velmora
