#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

/// A named marker at a normalised time of a clip; the animator hands it to the animated object's
/// receivers when playback passes it (see AnimationEventReceiver).
struct AnimationEvent {
    /// Normalised time in [0, 1] of one pass of the clip.
    float time = 0;
    /// What the receiver should do, e.g. "Hit".
    std::string name;
    /// Optional arguments for the receiver.
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

/// One key of a bone's local rotation.
struct RotationKey {
    /// Normalised time in [0, 1].
    float time = 0;
    /// Local rotation of the bone.
    Quat value{1, 0, 0, 0};
};

/// One key of a bone's local position.
struct PositionKey {
    /// Normalised time in [0, 1].
    float time = 0;
    /// Local position of the bone, metres.
    Vec3 value{0};
};

/// The keys of one bone, addressed by the bone object's name. Either list may be empty (the
/// bone's rest value is used for that channel).
struct BoneCurve {
    /// Name of the bone object.
    std::string bone;
    std::vector<RotationKey> rotations;  // ascending time
    std::vector<PositionKey> positions;  // ascending time
};

/// How values move between two keys.
enum class KeyInterpolation {
    Linear,
    /// Ease in and out of every key (smoothstep on each segment): poses that settle.
    Smooth,
};

/// Keyframed local rotations and positions of named bones, with events. Immutable once built;
/// shared between every animator that plays it. Key and event times are normalised to one pass
/// of the clip, so a clip can be retimed by changing `length` alone.
class AnimationClip {
public:
    /// The clip's name (a controller file refers to "<name>.json").
    std::string name;
    /// Seconds of one pass at speed 1; > 0.
    float length = 1;
    /// Wraps around at the end instead of holding the last pose.
    bool loop = false;
    /// How values move between keys.
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    /// One curve per animated bone.
    std::vector<BoneCurve> curves;
    /// Ascending time.
    std::vector<AnimationEvent> events;

    /// Reads a clip file (format in docs/animation.md). Throws std::runtime_error naming the file
    /// and the fault on unreadable or malformed data.
    static std::shared_ptr<AnimationClip> LoadFile(const std::filesystem::path& file);
    /// Builds a clip from its JSON form; `where` names the source in error messages.
    /// Throws std::runtime_error on malformed data.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view where);

    /// Checks the invariants (positive length, sorted keys and events in [0, 1], unique bones);
    /// throws std::runtime_error naming the fault. FromJson calls it; code-built clips should too.
    void Validate() const;
    /// Works out once what sampling between neighbouring rotation keys needs (FromJson calls it).
    /// Sampling is the same without it, only slower; keys changed afterwards are noticed.
    void PrepareSampling();

    /// Curve of a bone, null when the clip does not animate it.
    const BoneCurve* FindCurve(std::string_view bone) const;

    /// The rotation of `curve` at normalised time `t` in [0, 1] (clamped); `rest` when the
    /// curve has no rotation keys.
    Quat SampleRotation(const BoneCurve& curve, float t, const Quat& rest) const;
    /// The position of `curve` at normalised time `t` in [0, 1] (clamped); `rest` when the
    /// curve has no position keys.
    Vec3 SamplePosition(const BoneCurve& curve, float t, const Vec3& rest) const;

private:
    std::vector<std::vector<SlerpPath>> rotationPaths_;  // [curve][key]: key to the next one
};

}  // namespace engine
