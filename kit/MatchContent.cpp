/*
 * Turns a directory of JSON files into one checked MatchContent and stops with an exception at the
 * first bad field. Reader opens a file and offers typed getters whose errors name file and field;
 * the Read functions use them to fill and cross-check their own part. Order matters: courses name
 * surfaces and greens but store indices into those lists, so both must be loaded before ReadCourse
 * runs. Default keeps one loaded copy for the whole process.
 */
#include "kit/MatchContent.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace swingshot {

namespace {

using Json = nlohmann::json;

/// Reads fields of one JSON file, naming the file and field in every error.
class Reader {
public:
    // Opening and parsing fail with different messages, so an absent file is not mistaken for a
    // malformed one. The root's type is not tested here; Get does that on the first lookup.
    explicit Reader(std::filesystem::path file) : file_(std::move(file)) {
        std::ifstream in(file_);
        if (!in) throw std::runtime_error("cannot open content file " + file_.string());
        try {
            root_ = Json::parse(in);
        } catch (const Json::parse_error& e) {
            throw std::runtime_error(file_.string() + ": not valid JSON: " + e.what());
        }
    }
    const Json& root() const { return root_; }

    // Being noreturn lets the getters call it in the middle of a check and carry on as if the
    // value were good.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error(file_.string() + ": " + field + ": " + why);
    }
    // `path` is the prefix of the parent including its final dot: "aim." and "blend" are reported
    // as "aim.blend". The result is a reference into root_, so it must not outlive the Reader. A
    // parent that is not an object reports the child as missing, while an explicit null is found
    // here and left to the caller's type check.
    const Json& Get(const Json& obj, const std::string& key, const std::string& path) const {
        if (!obj.is_object() || !obj.contains(key)) Fail(path + key, "missing");
        return obj.at(key);
    }
    float Float(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_number()) Fail(path + key, "must be a number");
        return v.get<float>();
    }
    float Positive(const Json& obj, const std::string& key, const std::string& path) const {
        const float v = Float(obj, key, path);
        // The negated comparison also refuses a NaN, which `v <= 0` would let through; the other
        // range checks are written the same way.
        if (!(v > 0)) Fail(path + key, "must be greater than 0");
        return v;
    }
    float NonNegative(const Json& obj, const std::string& key, const std::string& path) const {
        const float v = Float(obj, key, path);
        if (!(v >= 0)) Fail(path + key, "must not be negative");
        return v;
    }
    float InRange(const Json& obj, const std::string& key, const std::string& path, float low, float high) const {
        const float v = Float(obj, key, path);
        if (!(v >= low && v <= high)) {
            Fail(path + key, "must lie between " + std::to_string(low) + " and " + std::to_string(high));
        }
        return v;
    }
    int Int(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Get(obj, key, path);
        // The parser stores 3.0 as floating point, so it is refused too; the file must say 3.
        if (!v.is_number_integer()) Fail(path + key, "must be a whole number");
        return v.get<int>();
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
    // With the default minSize an empty list passes, but the key itself must still be there.
    const Json& Array(const Json& obj, const std::string& key, const std::string& path,
                      size_t minSize = 0) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_array()) Fail(path + key, "must be a list");
        if (v.size() < minSize) Fail(path + key, "needs at least " + std::to_string(minSize) + " entries");
        return v;
    }
    engine::Vec3 Vec3(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Array(obj, key, path);
        return Vec3Of(v, path + key);
    }
    // Takes the value and its finished field name, for vectors that are list elements and have no
    // key of their own, such as the pads of a tee-off area.
    engine::Vec3 Vec3Of(const Json& v, const std::string& field) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            Fail(field, "must be [x, y, z]");
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    // These pairs lie on the ground plane: the second number is a z coordinate but ends up in the
    // vector's y.
    engine::Vec2 Vec2(const Json& obj, const std::string& key, const std::string& path) const {
        const Json& v = Get(obj, key, path);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(path + key, "must be [x, z]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    engine::Color ColorOf(const Json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "must be a colour \"#rrggbb\"");
        // FromHex cannot know the field, so whatever it throws is replaced by an error that names
        // the field and quotes the text.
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
    std::filesystem::path file_;
    // Owns every node the getters hand out by reference.
    Json root_;
};

// Fills `bot` field by field, so a throw leaves it partly read; Load then drops the whole object.
// Where two fields form a pair, the lower one must be read first because it becomes the lower
// limit of the other.
void ReadBot(BotTuning& bot, const std::filesystem::path& file) {
    Reader r(file);
    const Json& difficulty = r.Get(r.root(), "difficulty", "");
    BotTuning::Difficulty& d = bot.difficulty;
    d.base = r.InRange(difficulty, "base", "difficulty.", 0, 1);
    d.perWin = r.InRange(difficulty, "perWin", "difficulty.", 0, 1);
    // With a base of 0.4, baseMax must lie between 0.4 and 1, so the cap can never sit below the
    // starting value.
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
    // Equal ends are accepted: 5 and 5 pass, 5 and 4 do not.
    a.shootDelayMax = r.InRange(aim, "shootDelayMax", "aim.", a.shootDelayMin, 60);
    const Json& error = r.Get(r.root(), "error", "");
    BotTuning::Error& e = bot.error;
    e.speed = r.InRange(error, "speed", "error.", 0, 1);
    e.curve = r.InRange(error, "curve", "error.", 0, 1);
    e.mishit = r.InRange(error, "mishit", "error.", 0, 1);
    e.mishitSpeed = r.InRange(error, "mishitSpeed", "error.", 0, 1);
    e.mishitCurve = r.InRange(error, "mishitCurve", "error.", 0, 1);
}

// Shared by both countdowns; `path` keeps their errors apart.
MatchContent::CountdownData ReadCountdown(const Reader& r, const Json& j, const std::string& path) {
    MatchContent::CountdownData c;
    c.startCount = r.Int(j, "startCount", path);
    if (c.startCount < 1) r.Fail(path + "startCount", "must be at least 1");
    c.timeBetweenCount = r.Positive(j, "timeBetweenCount", path);
    c.haptics = r.Bool(j, "haptics", path);
    return c;
}

// Lists are appended to and not replaced, so a second call on the same object would lengthen them;
// Load passes a fresh one.
void ReadMatch(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& j = r.root();
    // The minimum of one entry is what allows the call to back() further down.
    for (const Json& v : r.Array(j, "roundPlayerCutoff", "", 1)) {
        // The type is tested first, because get<int> on a string would throw the library's own
        // error without the file name.
        if (!v.is_number_integer() || v.get<int>() < 1)
            r.Fail("roundPlayerCutoff", "entries must be whole numbers >= 1");
        m.roundPlayerCutoff.push_back(v.get<int>());
    }
    for (size_t i = 1; i < m.roundPlayerCutoff.size(); ++i) {
        // Repeats are allowed: 5, 3, 3, 1 passes, while 3, 5, 1 fails at its second entry.
        if (m.roundPlayerCutoff[i] > m.roundPlayerCutoff[i - 1]) r.Fail("roundPlayerCutoff", "must not grow");
    }
    if (m.roundPlayerCutoff.back() != 1) r.Fail("roundPlayerCutoff", "the last entry must be 1");
    m.countdown = ReadCountdown(r, r.Get(j, "countdown", ""), "countdown.");
    m.finalCountdown = ReadCountdown(r, r.Get(j, "finalCountdown", ""), "finalCountdown.");
    // Needs both countdowns read. Equal counts are refused as well: 10 and 5 pass, 5 and 5 do not.
    if (m.finalCountdown.startCount >= m.countdown.startCount) {
        r.Fail("finalCountdown.startCount", "must be below countdown.startCount");
    }
    const Json& club = r.Get(j, "club", "");
    // Built once and matched exactly, so "driver" in lower case is refused.
    static const std::map<std::string, GolfClubAttributes::Type> kTypes = {
        {"Driver", GolfClubAttributes::Type::Driver},
        {"Iron", GolfClubAttributes::Type::Iron},
        {"Putter", GolfClubAttributes::Type::Putter}};
    const std::string type = r.String(club, "type", "club.");
    // Tested before at(), whose out_of_range error would name neither file nor field.
    if (!kTypes.count(type)) r.Fail("club.type", "must be Driver, Iron or Putter");
    m.club.type = kTypes.at(type);
    m.club.power = r.Positive(club, "power", "club.");
    m.club.pitch = r.Float(club, "pitch", "club.");
    // Both ends are excluded: a flat 0 and a vertical 90 are errors.
    if (m.club.pitch <= 0 || m.club.pitch >= 90) r.Fail("club.pitch", "must lie between 0 and 90 degrees");
    // Eight is a minimum; further colours are kept.
    const Json& colors = r.Array(j, "golferColors", "", 8);
    for (size_t i = 0; i < colors.size(); ++i)
        m.golferColors.push_back(r.ColorOf(colors[i], "golferColors[" + std::to_string(i) + "]"));
    for (const Json& k : r.Array(j, "pointsGradient", "", 1)) {
        m.pointsGradient.keys.push_back(
            {r.Float(k, "time", "pointsGradient."), r.Color(k, "color", "pointsGradient.")});
    }
    const Json& ball = r.Get(j, "ball", "");
    m.ball.mass = r.Positive(ball, "mass", "ball.");
    m.ball.radius = r.Positive(ball, "radius", "ball.");
    m.ball.drag = r.NonNegative(ball, "drag", "ball.");
    m.ball.angularDrag = r.NonNegative(ball, "angularDrag", "ball.");
    m.ball.friction = r.NonNegative(ball, "friction", "ball.");
    m.ball.bounciness = r.NonNegative(ball, "bounciness", "ball.");
    m.ball.stopSpeed = r.Positive(ball, "stopSpeed", "ball.");
    m.ball.curveAmount = r.NonNegative(ball, "curveAmount", "ball.");
    const Json& combo = r.Get(j, "combo", "");
    m.combo.minPoints = r.Int(combo, "minPoints", "combo.");
    // ComboRule::NextCombo extends a run when points >= minPoints, so a 0 here would let a shot
    // worth nothing keep the run going.
    if (m.combo.minPoints < 1) r.Fail("combo.minPoints", "must be at least 1");
    m.combo.doubleFrom = r.Int(combo, "doubleFrom", "combo.");
    // ComboRule::Doubles tests combo >= doubleFrom, so a 0 here would make even a broken run count
    // double. With 1 the first good shot already does.
    if (m.combo.doubleFrom < 1) r.Fail("combo.doubleFrom", "must be at least 1");
    const Json& textColors = r.Array(ball, "textColors", "ball.", 3);
    for (size_t i = 0; i < textColors.size(); ++i) {
        m.ball.textColors.push_back(r.ColorOf(textColors[i], "ball.textColors[" + std::to_string(i) + "]"));
    }
    m.gravity = r.Float(j, "gravity", "");
    // Zero is refused along with upward values.
    if (!(m.gravity < 0)) r.Fail("gravity", "must pull down (negative)");
    const Json& pads = r.Get(j, "startingPads", "");
    m.startingPads.firstPosition = r.Vec3(pads, "firstPosition", "startingPads.");
    m.startingPads.spacing = r.Vec3(pads, "spacing", "startingPads.");
    m.startingPads.moveInY = r.Float(pads, "moveInY", "startingPads.");
    m.startingPads.eliminatedColor = r.Color(pads, "eliminatedColor", "startingPads.");
    const Json& pad = r.Get(j, "pad", "");
    m.pad.size = r.Vec3(pad, "size", "pad.");
    m.pad.teeOffset = r.Vec3(pad, "teeOffset", "pad.");
    m.pad.playerOffset = r.Vec3(pad, "playerOffset", "pad.");
    const Json& aimer = r.Get(j, "aimer", "");
    m.aimerLineSteps = r.Int(aimer, "lineSteps", "aimer.");
    if (m.aimerLineSteps < 1) r.Fail("aimer.lineSteps", "must be at least 1");
    m.aimerTimeScale = r.Positive(aimer, "timeScale", "aimer.");
}

// A surface's place in this list is how courses refer to it once loaded, so m.surfaces must keep
// its order after ReadCourse has run.
void ReadSurfaces(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& list = r.Array(r.root(), "surfaces", "", 3);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "surfaces[" + std::to_string(i) + "].";
        MatchContent::SurfaceData s;
        s.name = r.String(list[i], "name", path);
        s.drag = r.NonNegative(list[i], "drag", path);
        s.angularDrag = r.NonNegative(list[i], "angularDrag", path);
        s.friction = r.NonNegative(list[i], "friction", path);
        s.bounciness = r.NonNegative(list[i], "bounciness", path);
        // Together with NonNegative above this confines the value to 0 to 1.
        if (s.bounciness > 1) r.Fail(path + "bounciness", "must not exceed 1");
        // IndexOf returns the first match, so a second surface of the same name could never be
        // reached from a course. The new one is added only after the check and is not compared
        // with itself.
        for (const auto& other : m.surfaces) {
            if (other.name == s.name) r.Fail(path + "name", "\"" + s.name + "\" appears twice");
        }
        m.surfaces.push_back(s);
    }
}

// Like surfaces, greens are looked up by name and then held by index, so their names must be
// unique and their order must stay.
void ReadGreens(MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& list = r.Array(r.root(), "greens", "", 4);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "greens[" + std::to_string(i) + "].";
        MatchContent::GreenData g;
        g.name = r.String(list[i], "name", path);
        const Json& pin = r.Get(list[i], "pin", path);
        g.holeInOnePoints = r.Int(pin, "holeInOnePoints", path + "pin.");
        g.pinOffset = r.Vec2(pin, "offset", path + "pin.");
        const Json& rings = r.Array(list[i], "rings", path, 1);
        for (size_t k = 0; k < rings.size(); ++k) {
            // Gives errors such as "greens[0].rings[2].radius", which point at the exact ring.
            const std::string rp = path + "rings[" + std::to_string(k) + "].";
            MatchContent::RingData ring;
            ring.radius = r.Positive(rings[k], "radius", rp);
            ring.points = r.Int(rings[k], "points", rp);
            ring.priority = r.Int(rings[k], "priority", rp);
            ring.color = r.Color(rings[k], "color", rp);
            ring.offset = r.Vec2(rings[k], "offset", rp);
            g.rings.push_back(ring);
        }
        for (const auto& other : m.greens) {
            if (other.name == g.name) r.Fail(path + "name", "\"" + g.name + "\" appears twice");
        }
        m.greens.push_back(g);
    }
}

// Works for any list whose elements have a `name`. Callers must test for -1 before they index with
// the result.
int IndexOf(const auto& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Needs m.surfaces and m.greens filled. The order inside counts too: the water level is read
// before the island heights compared with it, and the slots before the tee-off areas that point at
// them.
MatchContent::CourseData ReadCourse(const MatchContent& m, const std::filesystem::path& file) {
    Reader r(file);
    const Json& j = r.root();
    MatchContent::CourseData c;
    c.name = r.String(j, "name", "");
    c.waterLevel = r.Float(r.Get(j, "water", ""), "level", "water.");
    if (c.waterLevel <= 0)
        r.Fail("water.level", "must lie above 0, where balls that fall off the course stop");
    const Json& t = r.Get(j, "terrain", "");
    c.terrain.position = r.Vec3(t, "position", "terrain.");
    c.terrain.size = r.Vec2(t, "size", "terrain.");
    if (c.terrain.size.x <= 0 || c.terrain.size.y <= 0) r.Fail("terrain.size", "must be positive");
    const engine::Vec2 hs = r.Vec2(t, "heightSamples", "terrain.");
    const engine::Vec2 wt = r.Vec2(t, "weightTexels", "terrain.");
    // The casts cut off fractions and the limits below test the result: 1.9 height samples become
    // 1 and are refused.
    c.terrain.heightSamplesX = static_cast<int>(hs.x);
    c.terrain.heightSamplesZ = static_cast<int>(hs.y);
    c.terrain.weightTexelsX = static_cast<int>(wt.x);
    c.terrain.weightTexelsZ = static_cast<int>(wt.y);
    // Heights need two samples to span any ground, while a single weight texel can cover it all.
    if (c.terrain.heightSamplesX < 2 || c.terrain.heightSamplesZ < 2)
        r.Fail("terrain.heightSamples", "needs at least 2 each way");
    if (c.terrain.weightTexelsX < 1 || c.terrain.weightTexelsZ < 1)
        r.Fail("terrain.weightTexels", "needs at least 1 each way");
    c.terrain.baseHeight = r.Float(t, "baseHeight", "terrain.");
    for (const Json& layer : r.Array(t, "layers", "terrain.", 1)) {
        // An entry that is not a string also becomes -1 and so gets the same message as an unknown
        // name.
        const int index = layer.is_string() ? IndexOf(m.surfaces, layer.get<std::string>()) : -1;
        if (index < 0) r.Fail("terrain.layers", "names a surface that surfaces.json does not define");
        c.terrain.layers.push_back(index);
    }
    // Looks at this course's own layers: a "sand" that surfaces.json defines but the course does
    // not list still fails.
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
        s.island.center = r.Vec2(island, "center", path + "island.");
        s.island.height = r.Float(island, "height", path + "island.");
        s.island.plateau = r.Positive(island, "plateau", path + "island.");
        s.island.rough = r.Positive(island, "rough", path + "island.");
        s.island.slope = r.Positive(island, "slope", path + "island.");
        // The outer step is strict so that the slope keeps some width: 10, 10, 14 passes, while
        // 10, 14, 14 fails.
        if (!(s.island.plateau <= s.island.rough && s.island.rough < s.island.slope)) {
            r.Fail(path + "island", "needs plateau <= rough < slope");
        }
        if (s.island.height <= c.waterLevel) r.Fail(path + "island.height", "must lie above the water");
        // The list may be empty for an island without sand, but it has to be present.
        for (const Json& sand : r.Array(slots[i], "sand", path)) {
            s.sand.push_back(
                {r.Vec2(sand, "center", path + "sand."), r.Positive(sand, "radius", path + "sand.")});
        }
        // Each slot names at least four greens, resolved to indices into m.greens.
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
        a.slot = r.Int(areas[i], "slot", path);
        // Slots count from 0: with four of them, 0 to 3 pass and 4 is refused.
        if (a.slot < 0 || a.slot >= static_cast<int>(c.slots.size())) r.Fail(path + "slot", "names no slot");
        const Json& pads = r.Array(areas[i], "pads", path, 2);
        // Array has already enforced the lower limit of two; this adds the upper one.
        if (pads.size() > 3) r.Fail(path + "pads", "holds two or three pads");
        for (size_t k = 0; k < pads.size(); ++k)
            a.pads.push_back(r.Vec3Of(pads[k], path + "pads[" + std::to_string(k) + "]"));
        c.teeOffAreas.push_back(a);
    }
    for (const Json& rock : r.Array(j, "rocks", "", 1)) {
        MatchContent::RockData d;
        d.position = r.Vec3(rock, "position", "rocks.");
        d.size = r.Vec3(rock, "size", "rocks.");
        d.axis = r.Vec3(rock, "axis", "rocks.");
        d.magnitude = r.Float(rock, "magnitude", "rocks.");
        d.speed = r.Float(rock, "speed", "rocks.");
        c.rocks.push_back(d);
    }
    for (const Json& mo : r.Array(j, "movingObjects", "", 1)) {
        MatchContent::MovingObjectData d;
        d.position = r.Vec3(mo, "position", "movingObjects.");
        d.size = r.Vec3(mo, "size", "movingObjects.");
        // A width of 0 is accepted, and speed may have either sign.
        d.width = r.NonNegative(mo, "width", "movingObjects.");
        d.speed = r.Float(mo, "speed", "movingObjects.");
        d.startPercent = r.Float(mo, "startPercent", "movingObjects.");
        const std::string type = r.String(mo, "moveType", "movingObjects.");
        if (type != "Sin" && type != "Linear") r.Fail("movingObjects.moveType", "must be Sin or Linear");
        // The check above leaves two possible strings, so this one comparison settles the flag.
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
    // Must live through the loop, since `entry` refers into its parsed document.
    Reader list(dir / "courses.json");
    for (const Json& entry : list.Array(list.root(), "courses", "", 3)) {
        if (!entry.is_string()) list.Fail("courses", "entries must be file names");
        // File names are taken relative to `dir`, and the courses keep the order of the list.
        m.courses.push_back(ReadCourse(m, dir / entry.get<std::string>()));
    }
    return m;
}

const MatchContent& MatchContent::Default() {
    // Loaded on the first call, and only once even when several threads arrive together. If Load
    // throws, nothing is kept and the next call tries again.
    static const MatchContent content = Load(SWINGSHOT_ASSETS_DIR);
    return content;
}

}  // namespace swingshot
