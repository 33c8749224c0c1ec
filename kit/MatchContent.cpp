#include "kit/MatchContent.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/JsonFile.h"
#include "kit/Assets.h"

namespace swingshot {

namespace {

using Json = nlohmann::json;

/// The sane span of one content number, both ends included.
struct Range {
    double min, max;
};

// Spans shared by many fields (metres, metres per second, seconds, points).
constexpr Range kWorld{-10000, 10000};       // a position on or around a course
constexpr Range kOffset{-100, 100};          // an offset within one pad or green
constexpr Range kSize{0.01, 1000};           // a size or radius of something that must exist
constexpr Range kDamping{0, 100};            // drag and angular drag
constexpr Range kFriction{0, 10};
constexpr Range kUnit{0, 1};
constexpr Range kSpeed{-100, 100};
constexpr Range kRingPoints{-10000, 10000};  // sums of many stay far from 32-bit limits

/// Reads fields of one JSON file, naming the file and field in every error.
class Reader {
public:
    explicit Reader(std::filesystem::path file) : file_(std::move(file)) {
        std::error_code ec;
        if (std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
            throw std::runtime_error("content file " + file_.string() + " is not a regular file");
        }
        std::ifstream in(file_);
        if (!in) throw std::runtime_error("cannot open content file " + file_.string());
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw std::runtime_error(file_.string() + ": not valid JSON: " + e.what());
        }
    }
    const Json& root() const { return root_; }

    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error(file_.string() + ": " + field + ": " + why);
    }
    const Json& Get(const Json& obj, const std::string& key, const std::string& path) const {
        if (!obj.is_object() || !obj.contains(key)) Fail(path + key, "missing");
        return obj.at(key);
    }
    /// A number within [range.min, range.max]: anything else (infinity, a value past the range,
    /// 1e-40 where a size is meant) would only surface far away, in the physics or as a match
    /// that never ends.
    float Float(const Json& obj, const std::string& key, const std::string& path, Range range) const {
        return NumberOf(Get(obj, key, path), path + key, range);
    }
    float NumberOf(const Json& v, const std::string& field, Range range) const {
        if (!v.is_number()) Fail(field, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < range.min || d > range.max) {
            Fail(field, "must be a number from " + Text(range.min) + " to " + Text(range.max) + ", not " + v.dump());
        }
        return static_cast<float>(d);
    }
    int Int(const Json& obj, const std::string& key, const std::string& path, Range range) const {
        return IntOf(Get(obj, key, path), path + key, range);
    }
    int IntOf(const Json& v, const std::string& field, Range range) const {
        if (!v.is_number_integer()) Fail(field, "must be a whole number");
        // Read wide: a value past 32 bits must be refused, not wrapped.
        const bool tooBig = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
        const long long n = tooBig ? INT64_MAX : v.get<long long>();
        if (n < range.min || n > range.max) {
            Fail(field, "must be a whole number from " + Text(range.min) + " to " + Text(range.max) + ", not " + v.dump());
        }
        return static_cast<int>(n);
    }
    float InRange(const Json& obj, const std::string& key, const std::string& path, float low, float high) const {
        return Float(obj, key, path, {low, high});
    }
    bool Bool(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_boolean()) Fail(path + key, "must be true or false");
        return v.get<bool>();
    }
    std::string String(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_string()) Fail(path + key, "must be a string");
        return v.get<std::string>();
    }
    const Json& Array(const Json& obj, const std::string& key, const std::string& path,
                      size_t minSize = 0) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_array()) Fail(path + key, "must be a list");
        if (v.size() < minSize) Fail(path + key, "needs at least " + std::to_string(minSize) + " entries");
        return v;
    }
    engine::Vec3 Vec3(const Json& obj, const std::string& key, const std::string& path, Range range) const {
        const Json& v = Array(obj, key, path);
        return Vec3Of(v, path + key, range);
    }
    engine::Vec3 Vec3Of(const Json& v, const std::string& field, Range range) const {
        if (!v.is_array() || v.size() != 3) Fail(field, "must be [x, y, z]");
        return {NumberOf(v[0], field + "[0]", range), NumberOf(v[1], field + "[1]", range),
                NumberOf(v[2], field + "[2]", range)};
    }
    engine::Vec2 Vec2(const Json& obj, const std::string& key, const std::string& path, Range range) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_array() || v.size() != 2) Fail(path + key, "must be [x, z]");
        return {NumberOf(v[0], path + key + "[0]", range), NumberOf(v[1], path + key + "[1]", range)};
    }
    engine::Color ColorOf(const Json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "must be a colour \"#rrggbb\"");
        try {
            return engine::Color::FromHex(v.get<std::string>().c_str());
        } catch (const std::exception&) {
            Fail(field, "must be a colour \"#rrggbb\", not \"" + v.get<std::string>() + "\"");
        }
    }
    engine::Color Color(const Json& obj, const std::string& key, const std::string& path) const {
        return ColorOf(Get(obj, key, path), path + key);
    }

private:
    static std::string Text(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    std::filesystem::path file_;
    Json root_;
};

void ReadBot(BotTuning& bot, const std::filesystem::path& file) {
    Reader r(file);
    const Json& difficulty = r.Get(r.root(), "difficulty", "");
    BotTuning::Difficulty& d = bot.difficulty;
    d.base = r.InRange(difficulty, "base", "difficulty.", 0, 1);
    d.perWin = r.InRange(difficulty, "perWin", "difficulty.", 0, 1);
    d.baseMax = r.InRange(difficulty, "baseMax", "difficulty.", d.base, 1);
    d.jitter = r.InRange(difficulty, "jitter", "difficulty.", 0, 0.5f);
    d.min = r.InRange(difficulty, "min", "difficulty.", 0, 1);
    d.max = r.InRange(difficulty, "max", "difficulty.", d.min, 1);
    const Json& aim = r.Get(r.root(), "aim", "");
    BotTuning::Aim& a = bot.aim;
    a.pinBackoff = r.InRange(aim, "pinBackoff", "aim.", 0, 50);
    a.blend = r.InRange(aim, "blend", "aim.", 0, 1);
    a.minSpeed = r.InRange(aim, "minSpeed", "aim.", 0, 10);
    a.wanderDecay = r.InRange(aim, "wanderDecay", "aim.", 0, 1);
    a.wanderPush = r.InRange(aim, "wanderPush", "aim.", 0, 1);
    a.wanderSeconds = r.InRange(aim, "wanderSeconds", "aim.", 0, 120);
    a.shootDelayMin = r.InRange(aim, "shootDelayMin", "aim.", 0, 60);
    a.shootDelayMax = r.InRange(aim, "shootDelayMax", "aim.", a.shootDelayMin, 60);
    const Json& error = r.Get(r.root(), "error", "");
    BotTuning::Error& e = bot.error;
    e.speed = r.InRange(error, "speed", "error.", 0, 1);
    e.curve = r.InRange(error, "curve", "error.", 0, 1);
    e.mishit = r.InRange(error, "mishit", "error.", 0, 1);
    e.mishitSpeed = r.InRange(error, "mishitSpeed", "error.", 0, 1);
    e.mishitCurve = r.InRange(error, "mishitCurve", "error.", 0, 1);
}

MatchContent::CountdownData ReadCountdown(const Reader& r, const Json& j, const std::string& path) {
    MatchContent::CountdownData c;
    c.startCount = r.Int(j, "startCount", path, {1, 600});
    c.timeBetweenCount = r.Float(j, "timeBetweenCount", path, {0.05, 60});
    c.haptics = r.Bool(j, "haptics", path);
    return c;
}

void ReadMatch(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& j = r.root();
    const Json& cutoffs = r.Array(j, "roundPlayerCutoff", "", 1);
    for (size_t i = 0; i < cutoffs.size(); ++i) {
        m.roundPlayerCutoff.push_back(r.IntOf(cutoffs[i], "roundPlayerCutoff[" + std::to_string(i) + "]", {1, 64}));
    }
    for (size_t i = 1; i < m.roundPlayerCutoff.size(); ++i) {
        if (m.roundPlayerCutoff[i] > m.roundPlayerCutoff[i - 1]) r.Fail("roundPlayerCutoff", "must not grow");
    }
    if (m.roundPlayerCutoff.back() != 1) r.Fail("roundPlayerCutoff", "the last entry must be 1");
    m.countdown = ReadCountdown(r, r.Get(j, "countdown", ""), "countdown.");
    m.finalCountdown = ReadCountdown(r, r.Get(j, "finalCountdown", ""), "finalCountdown.");
    if (m.finalCountdown.startCount >= m.countdown.startCount) {
        r.Fail("finalCountdown.startCount", "must be below countdown.startCount");
    }
    const Json& club = r.Get(j, "club", "");
    static const std::map<std::string, GolfClubAttributes::Type> kTypes = {
        {"Driver", GolfClubAttributes::Type::Driver},
        {"Iron", GolfClubAttributes::Type::Iron},
        {"Putter", GolfClubAttributes::Type::Putter}};
    const std::string type = r.String(club, "type", "club.");
    if (!kTypes.count(type)) r.Fail("club.type", "must be Driver, Iron or Putter");
    m.club.type = kTypes.at(type);
    m.club.power = r.Float(club, "power", "club.", {0.1, 1000});
    m.club.pitch = r.Float(club, "pitch", "club.", {1, 89});
    const Json& colors = r.Array(j, "golferColors", "", 8);
    for (size_t i = 0; i < colors.size(); ++i)
        m.golferColors.push_back(r.ColorOf(colors[i], "golferColors[" + std::to_string(i) + "]"));
    for (const Json& k : r.Array(j, "pointsGradient", "", 1)) {
        m.pointsGradient.keys.push_back(
            {r.Float(k, "time", "pointsGradient.", kUnit), r.Color(k, "color", "pointsGradient.")});
    }
    const Json& ball = r.Get(j, "ball", "");
    m.ball.mass = r.Float(ball, "mass", "ball.", {0.001, 1000});
    m.ball.radius = r.Float(ball, "radius", "ball.", {0.01, 10});
    m.ball.drag = r.Float(ball, "drag", "ball.", kDamping);
    m.ball.angularDrag = r.Float(ball, "angularDrag", "ball.", kDamping);
    m.ball.friction = r.Float(ball, "friction", "ball.", kFriction);
    m.ball.bounciness = r.Float(ball, "bounciness", "ball.", kUnit);
    m.ball.stopSpeed = r.Float(ball, "stopSpeed", "ball.", {0.01, 100});
    m.ball.curveAmount = r.Float(ball, "curveAmount", "ball.", {0, 100});
    const Json& combo = r.Get(j, "combo", "");
    m.combo.minPoints = r.Int(combo, "minPoints", "combo.", {1, 10000});
    m.combo.doubleFrom = r.Int(combo, "doubleFrom", "combo.", {1, 100});
    const Json& textColors = r.Array(ball, "textColors", "ball.", 3);
    for (size_t i = 0; i < textColors.size(); ++i) {
        m.ball.textColors.push_back(r.ColorOf(textColors[i], "ball.textColors[" + std::to_string(i) + "]"));
    }
    m.gravity = r.Float(j, "gravity", "", {-1000, -0.1});
    const Json& pads = r.Get(j, "startingPads", "");
    m.startingPads.firstPosition = r.Vec3(pads, "firstPosition", "startingPads.", kWorld);
    m.startingPads.spacing = r.Vec3(pads, "spacing", "startingPads.", kOffset);
    m.startingPads.moveInY = r.Float(pads, "moveInY", "startingPads.", {-1000, 1000});
    m.startingPads.eliminatedColor = r.Color(pads, "eliminatedColor", "startingPads.");
    const Json& pad = r.Get(j, "pad", "");
    m.pad.size = r.Vec3(pad, "size", "pad.", {0.05, 100});
    m.pad.teeOffset = r.Vec3(pad, "teeOffset", "pad.", kOffset);
    m.pad.playerOffset = r.Vec3(pad, "playerOffset", "pad.", kOffset);
    const Json& aimer = r.Get(j, "aimer", "");
    m.aimerLineSteps = r.Int(aimer, "lineSteps", "aimer.", {1, 1000});
    m.aimerTimeScale = r.Float(aimer, "timeScale", "aimer.", {0.01, 100});
}

void ReadSurfaces(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& list = r.Array(r.root(), "surfaces", "", 3);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "surfaces[" + std::to_string(i) + "].";
        MatchContent::SurfaceData s;
        s.name = r.String(list[i], "name", path);
        s.drag = r.Float(list[i], "drag", path, kDamping);
        s.angularDrag = r.Float(list[i], "angularDrag", path, kDamping);
        s.friction = r.Float(list[i], "friction", path, kFriction);
        s.bounciness = r.Float(list[i], "bounciness", path, kUnit);
        for (const auto& other : m.surfaces) {
            if (other.name == s.name) r.Fail(path + "name", "\"" + s.name + "\" appears twice");
        }
        m.surfaces.push_back(s);
    }
}

void ReadGreens(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& list = r.Array(r.root(), "greens", "", 4);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "greens[" + std::to_string(i) + "].";
        MatchContent::GreenData g;
        g.name = r.String(list[i], "name", path);
        const Json& pin = r.Get(list[i], "pin", path);
        g.holeInOnePoints = r.Int(pin, "holeInOnePoints", path + "pin.", {0, 10000});
        g.pinOffset = r.Vec2(pin, "offset", path + "pin.", kOffset);
        const Json& rings = r.Array(list[i], "rings", path, 1);
        for (size_t k = 0; k < rings.size(); ++k) {
            const std::string rp = path + "rings[" + std::to_string(k) + "].";
            MatchContent::RingData ring;
            ring.radius = r.Float(rings[k], "radius", rp, {0.05, 100});
            ring.points = r.Int(rings[k], "points", rp, kRingPoints);
            ring.priority = r.Int(rings[k], "priority", rp, {-1000, 1000});
            ring.color = r.Color(rings[k], "color", rp);
            ring.offset = r.Vec2(rings[k], "offset", rp, kOffset);
            g.rings.push_back(ring);
        }
        for (const auto& other : m.greens) {
            if (other.name == g.name) r.Fail(path + "name", "\"" + g.name + "\" appears twice");
        }
        m.greens.push_back(g);
    }
}

int IndexOf(const auto& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

MatchContent::CourseData ReadCourse(const MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& j = r.root();
    MatchContent::CourseData c;
    c.name = r.String(j, "name", "");
    // Above 0, where balls that fall off the course stop.
    c.waterLevel = r.Float(r.Get(j, "water", ""), "level", "water.", {0.01, 1000});
    const Json& t = r.Get(j, "terrain", "");
    c.terrain.position = r.Vec3(t, "position", "terrain.", kWorld);
    c.terrain.size = r.Vec2(t, "size", "terrain.", {1, 10000});
    // Sample counts past these build for seconds and fill hundreds of megabytes.
    const Json& hs = r.Array(t, "heightSamples", "terrain.", 2);
    const Json& wt = r.Array(t, "weightTexels", "terrain.", 2);
    if (hs.size() != 2) r.Fail("terrain.heightSamples", "must be [x, z]");
    if (wt.size() != 2) r.Fail("terrain.weightTexels", "must be [x, z]");
    c.terrain.heightSamplesX = r.IntOf(hs[0], "terrain.heightSamples[0]", {2, 1025});
    c.terrain.heightSamplesZ = r.IntOf(hs[1], "terrain.heightSamples[1]", {2, 1025});
    c.terrain.weightTexelsX = r.IntOf(wt[0], "terrain.weightTexels[0]", {1, 1024});
    c.terrain.weightTexelsZ = r.IntOf(wt[1], "terrain.weightTexels[1]", {1, 1024});
    c.terrain.baseHeight = r.Float(t, "baseHeight", "terrain.", {-1000, 1000});
    for (const Json& layer : r.Array(t, "layers", "terrain.", 1)) {
        const int index = layer.is_string() ? IndexOf(m.surfaces, layer.get<std::string>()) : -1;
        if (index < 0) r.Fail("terrain.layers", "names a surface that surfaces.json does not define");
        c.terrain.layers.push_back(index);
    }
    for (const char* needed : {"fairway", "rough", "sand"}) {
        bool found = false;
        for (int index : c.terrain.layers) found = found || m.surfaces[index].name == needed;
        if (!found) r.Fail("terrain.layers", std::string("needs a \"") + needed + "\" layer");
    }
    const Json& slots = r.Array(j, "slots", "", 4);
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string path = "slots[" + std::to_string(i) + "].";
        MatchContent::SlotData s;
        const Json& island = r.Get(slots[i], "island", path);
        s.island.center = r.Vec2(island, "center", path + "island.", kWorld);
        s.island.height = r.Float(island, "height", path + "island.", {-1000, 1000});
        s.island.plateau = r.Float(island, "plateau", path + "island.", {0.1, 1000});
        s.island.rough = r.Float(island, "rough", path + "island.", {0.1, 1000});
        s.island.slope = r.Float(island, "slope", path + "island.", {0.1, 1000});
        if (!(s.island.plateau <= s.island.rough && s.island.rough < s.island.slope)) {
            r.Fail(path + "island", "needs plateau <= rough < slope");
        }
        if (s.island.height <= c.waterLevel) r.Fail(path + "island.height", "must lie above the water");
        for (const Json& sand : r.Array(slots[i], "sand", path)) {
            s.sand.push_back(
                {r.Vec2(sand, "center", path + "sand.", kWorld), r.Float(sand, "radius", path + "sand.", {0.05, 1000})});
        }
        for (const Json& name : r.Array(slots[i], "greens", path, 4)) {
            const int index = name.is_string() ? IndexOf(m.greens, name.get<std::string>()) : -1;
            if (index < 0) r.Fail(path + "greens", "names a green that greens.json does not define");
            s.greens.push_back(index);
        }
        c.slots.push_back(s);
    }
    const Json& areas = r.Array(j, "teeOffAreas", "", 5);
    for (size_t i = 0; i < areas.size(); ++i) {
        const std::string path = "teeOffAreas[" + std::to_string(i) + "].";
        MatchContent::TeeOffAreaData a;
        a.slot = r.Int(areas[i], "slot", path, {0, static_cast<double>(c.slots.size()) - 1});
        const Json& pads = r.Array(areas[i], "pads", path, 2);
        if (pads.size() > 3) r.Fail(path + "pads", "holds two or three pads");
        for (size_t k = 0; k < pads.size(); ++k)
            a.pads.push_back(r.Vec3Of(pads[k], path + "pads[" + std::to_string(k) + "]", kWorld));
        c.teeOffAreas.push_back(a);
    }
    for (const Json& rock : r.Array(j, "rocks", "", 1)) {
        MatchContent::RockData d;
        d.position = r.Vec3(rock, "position", "rocks.", kWorld);
        d.size = r.Vec3(rock, "size", "rocks.", kSize);
        d.axis = r.Vec3(rock, "axis", "rocks.", {-1, 1});
        d.magnitude = r.Float(rock, "magnitude", "rocks.", {-360, 360});
        d.speed = r.Float(rock, "speed", "rocks.", kSpeed);
        c.rocks.push_back(d);
    }
    for (const Json& mo : r.Array(j, "movingObjects", "", 1)) {
        MatchContent::MovingObjectData d;
        d.position = r.Vec3(mo, "position", "movingObjects.", kWorld);
        d.size = r.Vec3(mo, "size", "movingObjects.", kSize);
        d.width = r.Float(mo, "width", "movingObjects.", {0, 1000});
        d.speed = r.Float(mo, "speed", "movingObjects.", kSpeed);
        d.startPercent = r.Float(mo, "startPercent", "movingObjects.", kUnit);
        const std::string type = r.String(mo, "moveType", "movingObjects.");
        if (type != "Sin" && type != "Linear") r.Fail("movingObjects.moveType", "must be Sin or Linear");
        d.linear = type == "Linear";
        d.moving = r.Bool(mo, "moving", "movingObjects.");
        c.movingObjects.push_back(d);
    }
    return c;
}

}  // namespace

MatchContent MatchContent::Load(const std::filesystem::path& dir) {
    MatchContent m;
    ReadMatch(m, dir / "match.json");
    ReadBot(m.bot, dir / "bot.json");
    ReadSurfaces(m, dir / "surfaces.json");
    ReadGreens(m, dir / "greens.json");
    Reader list(dir / "courses.json");
    for (const Json& entry : list.Array(list.root(), "courses", "", 3)) {
        if (!entry.is_string()) list.Fail("courses", "entries must be file names");
        m.courses.push_back(ReadCourse(m, dir / entry.get<std::string>()));
    }
    return m;
}

const MatchContent& MatchContent::Default() {
    static const MatchContent content = Load(AssetsDir());
    return content;
}

}  // namespace swingshot
