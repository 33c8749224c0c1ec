/*
 * Loads animation clips from JSON and samples bone rotations and positions from them at a
 * normalised time. Loading regroups the file's poses, which list bones per time, into one curve
 * per bone, then validates the curves and precomputes a slerp path for each pair of neighbouring
 * rotation keys. Sampling finds the segment around the time, shapes the fraction inside it and
 * interpolates. It relies on the ascending key times that Validate enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"

namespace engine {

namespace {

[[noreturn]] void FailClip(std::string_view where, const std::string& what) {
    throw std::runtime_error("animation clip " + std::string(where) + ": " + what);
}

// Degrees for rotations, metres for positions: far past anything a pose needs.
constexpr double kMaxDegrees = 3600;
constexpr double kMaxMetres = 100;

// The limit applies in both directions, and the component index goes into the name handed to
// JsonNumber, so an error can point at the exact number.
Vec3 ReadVec3(const nlohmann::json& j, std::string_view where, const std::string& what, double limit) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        FailClip(where, what + " must be an array of three numbers");
    }
    const std::string at = "animation clip " + std::string(where);
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<float>(JsonNumber(j[i], -limit, limit, at, what + "[" + std::to_string(i) + "]"));
    }
    return out;
}

// Finds the bone's curve or appends an empty one, which merges a bone named in several poses into
// one curve. The reference points into the vector and is invalid after the next append, so use it
// at once.
BoneCurve& CurveFor(std::vector<BoneCurve>& curves, const std::string& bone) {
    for (auto& c : curves) {
        if (c.bone == bone) return c;
    }
    curves.push_back(BoneCurve{bone, {}, {}});
    return curves.back();
}

// Position of `t` between keys i and i + 1: index of the segment and the fraction inside it.
template <typename Key>
bool Locate(const std::vector<Key>& keys, float t, size_t& i, float& f) {
    // Needs at least one key; both samplers return the rest pose before calling with none. A false
    // result means the time is at or beyond an end and keys[i] is the whole answer, which also
    // covers a single key. After true, i + 1 is a valid index.
    if (t <= keys.front().time) {
        i = 0;
        f = 0;
        return false;
    }
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        f = 0;
        return false;
    }
    size_t lo = 0, hi = keys.size() - 1;
    // Keeps keys[lo].time <= t < keys[hi].time while halving the range. With keys at 0, 0.25, 0.5
    // and 1 and t = 0.6, lo goes 0, 1, 2 and stops there, giving a fraction of 0.1 / 0.5 = 0.2.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= t)
            lo = mid;
        else
            hi = mid;
    }
    i = lo;
    const float span = keys[hi].time - keys[lo].time;
    f = span > 0 ? (t - keys[lo].time) / span : 0;
    return true;
}

float Shape(KeyInterpolation mode, float f) {
    // Smooth has zero slope at both keys, so motion eases in and out of every pose: 0.2 becomes
    // 0.04 * 2.6 = 0.104. The ends 0 and 1 stay fixed.
    return mode == KeyInterpolation::Smooth ? f * f * (3 - 2 * f) : f;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::filesystem::path& file) {
    return FromJson(ReadJsonFile(file, "animation clip"), file.string());
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view where) {
    if (!json.is_object()) FailClip(where, "the clip must be a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    try {
        clip->name = json.at("name").get<std::string>();
        const std::string at = "animation clip " + std::string(where);
        clip->length = static_cast<float>(JsonNumber(json.at("length"), 0.01, 600, at, "length"));
        clip->loop = json.value("loop", false);
        const std::string interpolation = json.value("interpolation", std::string("linear"));
        if (interpolation == "linear") {
            clip->interpolation = KeyInterpolation::Linear;
        } else if (interpolation == "smooth") {
            clip->interpolation = KeyInterpolation::Smooth;
        } else {
            FailClip(where, "unknown interpolation '" + interpolation + "' (linear or smooth)");
        }
        // Keys are poses: each names the bones it sets at one normalised time.
        for (const auto& key : json.at("keys")) {
            // File order is kept and nothing sorts the keys, so poses out of time order for a bone
            // are refused by Validate below.
            const float t = static_cast<float>(JsonNumber(key.at("t"), 0, 1, at, "keys.t"));
            if (key.contains("rot")) {
                for (const auto& [bone, euler] : key.at("rot").items()) {
                    const Vec3 e = ReadVec3(euler, where, "rotation of '" + bone + "'", kMaxDegrees);
                    CurveFor(clip->curves, bone).rotations.push_back({t, QuatFromEuler(e)});
                }
            }
            if (key.contains("pos")) {
                for (const auto& [bone, pos] : key.at("pos").items()) {
                    const Vec3 p = ReadVec3(pos, where, "position of '" + bone + "'", kMaxMetres);
                    CurveFor(clip->curves, bone).positions.push_back({t, p});
                }
            }
        }
        if (json.contains("events")) {
            for (const auto& e : json.at("events")) {
                AnimationEvent ev;
                ev.time = static_cast<float>(JsonNumber(e.at("t"), 0, 1, at, "events.t"));
                ev.name = e.at("name").get<std::string>();
                ev.floatParameter =
                    e.contains("float") ? static_cast<float>(JsonNumber(e.at("float"), -1e6, 1e6, at, "events.float")) : 0.0f;
                ev.intParameter =
                    e.contains("int") ? static_cast<int>(JsonWholeNumber(e.at("int"), -1000000, 1000000, at, "events.int")) : 0;
                ev.stringParameter = e.value("string", std::string());
                clip->events.push_back(std::move(ev));
            }
        }
    } catch (const nlohmann::json::exception& e) {
        // Missing fields and wrong types surface as JSON library exceptions and become clip errors
        // here. Errors thrown by FailClip inside the block are of another type and pass through
        // unchanged.
        FailClip(where, std::string("malformed: ") + e.what());
    }
    try {
        clip->Validate();
    } catch (const std::runtime_error& e) {
        // Validate knows the clip's name but not its source, so its message is wrapped to add
        // that.
        FailClip(where, e.what());
    }
    // Comes last because the paths are built from the finished curves.
    clip->PrepareSampling();
    return clip;
}

void AnimationClip::Validate() const {
    auto fail = [this](const std::string& what) { throw std::runtime_error("clip '" + name + "': " + what); };
    // Written as a negated comparison so that NaN fails as well; the range checks below do the
    // same.
    if (!(length > 0)) fail("length must be above 0");
    std::set<std::string> seen;
    for (const auto& c : curves) {
        if (c.bone.empty()) fail("a curve has no bone name");
        // Clips read by FromJson cannot trip this, since CurveFor merges bones; it guards curves
        // filled in by other means.
        if (!seen.insert(c.bone).second) fail("bone '" + c.bone + "' has two curves");
        if (c.rotations.empty() && c.positions.empty()) fail("bone '" + c.bone + "' has no keys");
        auto checkKeys = [&](const auto& keys, const char* channel) {
            float last = -1;
            for (const auto& k : keys) {
                if (!(k.time >= 0 && k.time <= 1))
                    fail(std::string(channel) + " key of '" + c.bone + "' outside [0, 1]");
                // Equal times are refused too, so a segment between two keys always has a positive
                // span. The start value of -1 lets a first key at 0 pass.
                if (k.time <= last)
                    fail(std::string(channel) + " keys of '" + c.bone + "' are not in ascending time");
                last = k.time;
            }
        };
        checkKeys(c.rotations, "rotation");
        checkKeys(c.positions, "position");
    }
    float last = -1;
    for (const auto& e : events) {
        if (!(e.time >= 0 && e.time <= 1)) fail("event '" + e.name + "' outside [0, 1]");
        // Unlike keys, events may share a time.
        if (e.time < last) fail("events are not in ascending time");
        if (e.name.empty()) fail("an event has no name");
        last = e.time;
    }
}

// Run it again after changing curves; assign discards the old paths first. Path k joins keys k and
// k + 1, so three keys give two paths. Writing the bound as k + 1 < size avoids the unsigned
// wraparound that size - 1 would cause on a curve without rotations.
void AnimationClip::PrepareSampling() {
    rotationPaths_.assign(curves.size(), {});
    for (size_t c = 0; c < curves.size(); ++c) {
        const auto& keys = curves[c].rotations;
        for (size_t k = 0; k + 1 < keys.size(); ++k) rotationPaths_[c].emplace_back(keys[k].value, keys[k + 1].value);
    }
}

const BoneCurve* AnimationClip::FindCurve(std::string_view bone) const {
    for (const auto& c : curves) {
        if (c.bone == bone) return &c;
    }
    return nullptr;
}

Quat AnimationClip::SampleRotation(const BoneCurve& curve, float t, const Quat& rest) const {
    const auto& keys = curve.rotations;
    if (keys.empty()) return rest;
    size_t i;
    float f;
    // Time is clamped, not wrapped, and the loop flag is not consulted: 1.2 gives the last key, so
    // a looping caller must wrap the time itself.
    if (!Locate(keys, Clamp01(t), i, f)) return keys[i].value;
    const float s = Shape(interpolation, f);
    // The curve may be a copy living outside this clip's vector. std::less orders unrelated
    // pointers reliably where a plain < would not, and a foreign curve gets an index past the end,
    // which sends it to the Slerp below.
    const std::less<const BoneCurve*> before;
    const bool ours = !before(&curve, curves.data()) && before(&curve, curves.data() + curves.size());
    const size_t c = ours ? static_cast<size_t>(&curve - curves.data()) : rotationPaths_.size();
    if (c < rotationPaths_.size() && i < rotationPaths_[c].size()) {
        const SlerpPath& path = rotationPaths_[c][i];
        // A path is used only if it still matches the current keys; otherwise the rotation is
        // computed directly from them.
        if (path.Joins(keys[i].value, keys[i + 1].value)) return path.At(s);
    }
    return Slerp(keys[i].value, keys[i + 1].value, s);
}

Vec3 AnimationClip::SamplePosition(const BoneCurve& curve, float t, const Vec3& rest) const {
    const auto& keys = curve.positions;
    if (keys.empty()) return rest;
    size_t i;
    float f;
    if (!Locate(keys, Clamp01(t), i, f)) return keys[i].value;
    const float s = Shape(interpolation, f);
    // Positions need no prepared paths: a straight blend from 2 to 4 at s = 0.25 gives 2.5.
    return keys[i].value + (keys[i + 1].value - keys[i].value) * s;
}

}  // namespace engine
