/*
 * Turns protocol messages into compact JSON text and back, checking everything that comes in.
 * Encoding picks a Body overload for the message held in the variant and puts its type name under
 * "t" in front of the fields. Decoding checks size and shape, parses, finds the message type by
 * "t" and lets the matching DecodeBody read the fields through Fields. Any broken rule on that
 * path throws a DecodeFailure, which DecodeAny turns into an error text. Limits and text rules are
 * applied on decoding; encoding writes what it is given.
 */
#include "protocol/Codec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "protocol/Limits.h"
#include "protocol/TextRules.h"

namespace protocol {

namespace {

using Json = nlohmann::ordered_json;

// Internal only: every decode entry point catches it and turns it into Decoded::error.
struct DecodeFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets functions such as DecodeValue end in a call to it without a return
// statement.
[[noreturn]] void Fail(const std::string& what) { throw DecodeFailure(what); }

// ---- values -----------------------------------------------------------------------------------

Json EncodeFloat(float f) { return Json(static_cast<double>(f)); }

// The tag keeps the type, which plain JSON would lose: the int32 5 becomes ["i",5] and the float 5
// carries "f". A new alternative of Value needs a branch here and a tag in DecodeValue.
Json EncodeValue(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return Json::array({"b", x});
            if constexpr (std::is_same_v<T, int32_t>) return Json::array({"i", x});
            // A float widens to double exactly, so the receiver gets the same float back after
            // narrowing. A NaN or infinity is written as null by the JSON library, and DecodeFloat
            // refuses that.
            if constexpr (std::is_same_v<T, float>) return Json::array({"f", EncodeFloat(x)});
            if constexpr (std::is_same_v<T, std::string>) return Json::array({"s", x});
            if constexpr (std::is_same_v<T, Vec3>)
                return Json::array({"v", Json::array({EncodeFloat(x.x), EncodeFloat(x.y), EncodeFloat(x.z)})});
            if constexpr (std::is_same_v<T, Color>)
                return Json::array(
                    {"c", Json::array({EncodeFloat(x.r), EncodeFloat(x.g), EncodeFloat(x.b), EncodeFloat(x.a)})});
        },
        v);
}

// Writes an array of pairs, which keeps the table's order: one entry hp = true becomes
// [["hp",["b",true]]]. Starting from Json::array() makes an empty table [] and not null, which
// DecodeTable would refuse.
Json EncodeTable(const Table& t) {
    Json out = Json::array();
    for (const auto& [k, v] : t) out.push_back(Json::array({k, EncodeValue(v)}));
    return out;
}

// Also takes whole numbers, so 3 reads as 3.0.
float DecodeFloat(const Json& j, const char* what) {
    if (!j.is_number()) Fail(std::string(what) + " must be a number");
    const double d = j.get<double>();
    // The range is tested on the double, before the cast, because converting a double beyond the
    // float range is undefined. 1e39 fails here, as the largest float is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(std::string(what) + " is out of the float range");
    return static_cast<float>(d);
}

// Only numbers written as integers pass; 5.0 is refused.
int32_t DecodeInt(const Json& j, const char* what) {
    if (!j.is_number_integer()) Fail(std::string(what) + " must be an integer");
    // The parser stores non-negative integers as unsigned, so they are compared as such. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail(std::string(what) + " is out of range");
        return static_cast<int32_t>(u);
    }
    const auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        Fail(std::string(what) + " is out of range");
    return static_cast<int32_t>(i);
}

// The inverse of EncodeValue. The shape is checked first, so the reads of j[0] and j[1] below are
// within bounds, and each tag then checks its own data.
Value DecodeValue(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_string()) Fail("a value must be [tag, data]");
    const std::string& tag = j[0].get_ref<const std::string&>();
    const Json& d = j[1];
    if (tag == "b") {
        if (!d.is_boolean()) Fail("value 'b' must be a boolean");
        return d.get<bool>();
    }
    if (tag == "i") return DecodeInt(d, "value 'i'");
    if (tag == "f") return DecodeFloat(d, "value 'f'");
    if (tag == "s") {
        if (!d.is_string()) Fail("value 's' must be a string");
        const std::string& s = d.get_ref<const std::string&>();
        if (!IsValidStringValue(s)) Fail("string value is too long or not UTF-8");
        // Copies the text into the Value, which therefore outlives the parsed JSON.
        return s;
    }
    if (tag == "v") {
        if (!d.is_array() || d.size() != 3) Fail("value 'v' must be [x, y, z]");
        return Vec3{DecodeFloat(d[0], "vector x"), DecodeFloat(d[1], "vector y"), DecodeFloat(d[2], "vector z")};
    }
    if (tag == "c") {
        if (!d.is_array() || d.size() != 4) Fail("value 'c' must be [r, g, b, a]");
        return Color{DecodeFloat(d[0], "colour r"), DecodeFloat(d[1], "colour g"), DecodeFloat(d[2], "colour b"),
                     DecodeFloat(d[3], "colour a")};
    }
    // Quotes at most 8 bytes of the tag, so the error stays short however long the tag is.
    Fail("unknown value tag '" + tag.substr(0, 8) + "'");
}

// Accepts exactly the form EncodeTable writes, and keeps the order of the entries.
Table DecodeTable(const Json& j) {
    if (!j.is_array()) Fail("a table must be an array of [key, value]");
    // Comes before the loop because the duplicate check compares each key with all earlier ones;
    // the cap keeps that quadratic work small.
    if (j.size() > kMaxTableEntries) Fail("a table has more than " + std::to_string(kMaxTableEntries) + " entries");
    Table t;
    for (const Json& e : j) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_string()) Fail("a table entry must be [key, value]");
        const std::string& key = e[0].get_ref<const std::string&>();
        if (!IsValidKey(key)) Fail("invalid table key");
        // A repeated key fails the whole message; neither the first nor the last value wins
        // silently. The key has passed IsValidKey by now, so it can be quoted in the error.
        for (const auto& [k, v] : t) {
            if (k == key) Fail("duplicate table key '" + key + "'");
        }
        t.emplace_back(key, DecodeValue(e[1]));
    }
    return t;
}

// ---- field access -----------------------------------------------------------------------------

class Fields {
public:
    // Keeps a reference, so the JSON must outlive this object. Both places that build one check
    // beforehand that the JSON is an object.
    explicit Fields(const Json& j) : j_(j) {}

    // Returns a reference into the parsed message, not a copy. A field holding null counts as
    // present and is refused by the typed readers instead. Fields that no reader asks for are
    // ignored.
    const Json& Get(const char* key) const {
        auto it = j_.find(key);
        if (it == j_.end()) Fail(std::string("missing field '") + key + "'");
        return *it;
    }
    bool Has(const char* key) const { return j_.contains(key); }
    int32_t Int(const char* key) const { return DecodeInt(Get(key), key); }
    // Both ends are allowed: with 1 and 4, the values 1 and 4 pass while 0 and 5 fail.
    int32_t IntIn(const char* key, int32_t lo, int32_t hi) const {
        const int32_t v = Int(key);
        if (v < lo || v > hi)
            Fail(std::string("field '") + key + "' must be in " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
    bool Bool(const char* key) const {
        const Json& v = Get(key);
        if (!v.is_boolean()) Fail(std::string("field '") + key + "' must be a boolean");
        return v.get<bool>();
    }
    // Used for the clock fields, which stay double: a float could not tell 16777217 from 16777216.
    double Double(const char* key) const {
        const Json& v = Get(key);
        if (!v.is_number()) Fail(std::string("field '") + key + "' must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(std::string("field '") + key + "' must be finite");
        return d;
    }
    // `rule` decides on length and characters, and also on whether an empty text passes. The error
    // names the field but leaves the refused text out.
    std::string Str(const char* key, bool (*rule)(std::string_view)) const {
        const Json& v = Get(key);
        if (!v.is_string()) Fail(std::string("field '") + key + "' must be a string");
        const std::string& s = v.get_ref<const std::string&>();
        if (!rule(s)) Fail(std::string("field '") + key + "' has a bad length or characters");
        return s;
    }
    // Checks only the number of entries; the caller must check each entry itself. The cap applies
    // before the caller decodes the first one.
    const Json& Array(const char* key, size_t maxSize) const {
        const Json& v = Get(key);
        if (!v.is_array()) Fail(std::string("field '") + key + "' must be an array");
        if (v.size() > maxSize) Fail(std::string("field '") + key + "' has too many entries");
        return v;
    }

private:
    const Json& j_;
};

// Holds free text to the same rule that DecodeValue applies to string values.
bool AnyText(std::string_view s) { return IsValidStringValue(s); }
bool RoomNameOrEmpty(std::string_view s) { return s.empty() || IsValidRoomName(s); }
bool SceneOrEmpty(std::string_view s) { return s.empty() || IsValidSceneName(s); }
/// Tickets and node addresses: printable ASCII without spaces or quotes.
bool IsTicketText(std::string_view s) {
    if (s.empty() || s.size() > kMaxTicketBytes) return false;
    for (char c : s) {
        // A byte above 127 fails either way: where char is signed it is negative and so below the
        // space, where unsigned it lies above '~'. Refusing quotes and backslashes also means that
        // this text needs no escaping in JSON.
        if (c <= ' ' || c > '~' || c == '"' || c == '\\') return false;
    }
    return true;
}
// For Joined, which may come without a token; Rejoin uses IsValidToken itself.
bool TokenOrEmpty(std::string_view s) { return s.empty() || IsValidToken(s); }

// The field must be there even for a call without arguments, which EncodeArgs writes as [].
std::vector<Value> DecodeArgs(const Fields& f) {
    std::vector<Value> args;
    for (const Json& a : f.Array("args", kMaxRpcArgs)) args.push_back(DecodeValue(a));
    return args;
}

Json EncodeArgs(const std::vector<Value>& args) {
    Json out = Json::array();
    for (const Value& v : args) out.push_back(EncodeValue(v));
    return out;
}

Json EncodePlayer(const PlayerInfo& p) {
    return Json{{"actor", p.actor}, {"nick", p.nickname}, {"props", EncodeTable(p.properties)}, {"inactive", p.inactive}};
}

// The values are listed in the member order of PlayerInfo, and a braced list is evaluated left to
// right, so the first bad field in that order is the one reported.
PlayerInfo DecodePlayer(const Json& j) {
    if (!j.is_object()) Fail("a player must be an object");
    Fields f(j);
    return PlayerInfo{f.IntIn("actor", 1, std::numeric_limits<int32_t>::max()), f.Str("nick", IsValidNickname),
                      DecodeTable(f.Get("props")), f.Bool("inactive")};
}

// ---- messages ---------------------------------------------------------------------------------

Json Body(const Hello& m) {
    // The JSON library reads a list made up only of [string, value] pairs as an object, so this
    // gives fields and not nested arrays.
    return {{"version", m.protocolVersion}, {"app", m.appId}, {"game", m.gameVersion}, {"nick", m.nickname},
            {"region", m.region}};
}
// The names written in these overloads are the ones the matching DecodeBody reads; rename a field
// in both, or decoding reports it as missing. No body may use "t", as EncodeAny would overwrite
// the type with it.
Json Body(const Rejoin& m) { return {{"token", m.token}}; }
Json Body(const SetNickname& m) { return {{"nick", m.nickname}}; }
Json Body(const JoinRandom& m) { return {{"max", m.maxPlayers}}; }
Json Body(const CreateRoom& m) { return {{"name", m.name}, {"max", m.maxPlayers}, {"visible", m.visible}}; }
Json Body(const JoinOrCreate& m) { return {{"name", m.name}, {"max", m.maxPlayers}, {"visible", m.visible}}; }
Json Body(const LeaveRoom& m) { return {{"inactive", m.becomeInactive}}; }
Json Body(const SetVisible& m) { return {{"visible", m.visible}}; }
Json Body(const SetProperties& m) { return {{"props", EncodeTable(m.properties)}}; }
Json Body(const RpcRequest& m) {
    return {{"obj", m.object}, {"method", m.method}, {"others", m.toOthers}, {"args", EncodeArgs(m.args)}};
}
Json Body(const StreamRequest& m) { return {{"obj", m.object}, {"value", EncodeValue(m.value)}}; }
Json Body(const DestroyRequest& m) { return {{"obj", m.object}}; }
Json Body(const LoadRequest& m) { return {{"scene", m.scene}}; }
Json Body(const Ping& m) { return {{"ct", m.clientTime}}; }
Json Body(const PresentTicket& m) { return {{"ticket", m.ticket}}; }
Json Body(const Redirect& m) { return {{"op", m.op}, {"address", m.address}, {"ticket", m.ticket}}; }

Json Body(const Welcome& m) {
    return {{"version", m.protocolVersion}, {"region", m.region}, {"time", m.serverTime}};
}
Json Body(const Refused& m) { return {{"code", m.code}, {"message", m.message}}; }
Json Body(const Failed& m) { return {{"op", m.op}, {"code", m.code}, {"message", m.message}}; }
Json Body(const Joined& m) {
    Json players = Json::array();
    for (const auto& p : m.players) players.push_back(EncodePlayer(p));
    Json streams = Json::array();
    // Pairs are used because JSON object keys must be strings, while these are keyed by object
    // number.
    for (const auto& [obj, v] : m.streams) streams.push_back(Json::array({obj, EncodeValue(v)}));
    return {{"room", m.room},       {"max", m.maxPlayers}, {"visible", m.visible}, {"created", m.created},
            {"host", m.host},       {"scene", m.scene},    {"you", m.you},         {"token", m.token},
            {"players", players},   {"streams", streams}};
}
// No fields, so the message on the wire is just its "t".
Json Body(const Left&) { return Json::object(); }
Json Body(const PlayerEntered& m) { return {{"player", EncodePlayer(m.player)}}; }
Json Body(const PlayerLeft& m) { return {{"actor", m.actor}, {"inactive", m.inactive}}; }
Json Body(const PlayerProps& m) { return {{"actor", m.actor}, {"changed", EncodeTable(m.changed)}}; }
Json Body(const PlayerNick& m) { return {{"actor", m.actor}, {"nick", m.nickname}}; }
Json Body(const RoomVisible& m) { return {{"visible", m.visible}}; }
Json Body(const HostChanged& m) { return {{"actor", m.actor}}; }
Json Body(const RpcEvent& m) {
    return {{"from", m.from}, {"obj", m.object}, {"method", m.method}, {"args", EncodeArgs(m.args)}};
}
Json Body(const StreamEvent& m) { return {{"from", m.from}, {"obj", m.object}, {"value", EncodeValue(m.value)}}; }
Json Body(const DestroyEvent& m) { return {{"obj", m.object}}; }
Json Body(const LoadEvent& m) { return {{"scene", m.scene}}; }
Json Body(const Pong& m) { return {{"ct", m.clientTime}, {"st", m.serverTime}}; }

// Upper end for IntIn where only the lower end matters. Negative numbers still fail, since the
// callers pass 0 or 1 as the lower end.
constexpr int32_t kAnyInt = std::numeric_limits<int32_t>::max();

void DecodeBody(const Fields& f, Hello& m) {
    // Any int32 passes, so a greeting with another protocol version still decodes and its number
    // can be read by the caller.
    m.protocolVersion = f.Int("version");
    m.appId = f.Str("app", IsValidIdent);
    m.gameVersion = f.Str("game", IsValidIdent);
    m.nickname = f.Str("nick", IsValidNickname);
    m.region = f.Str("region", IsValidRegion);
}
void DecodeBody(const Fields& f, Rejoin& m) { m.token = f.Str("token", IsValidToken); }
void DecodeBody(const Fields& f, SetNickname& m) { m.nickname = f.Str("nick", IsValidNickname); }
void DecodeBody(const Fields& f, JoinRandom& m) { m.maxPlayers = f.IntIn("max", 1, kMaxPlayersPerRoom); }
void DecodeBody(const Fields& f, CreateRoom& m) {
    // An empty name is accepted here, whereas JoinOrCreate below has to name its room.
    m.name = f.Str("name", RoomNameOrEmpty);
    m.maxPlayers = f.IntIn("max", 1, kMaxPlayersPerRoom);
    m.visible = f.Bool("visible");
}
void DecodeBody(const Fields& f, JoinOrCreate& m) {
    m.name = f.Str("name", IsValidRoomName);
    m.maxPlayers = f.IntIn("max", 1, kMaxPlayersPerRoom);
    m.visible = f.Bool("visible");
}
void DecodeBody(const Fields& f, LeaveRoom& m) { m.becomeInactive = f.Bool("inactive"); }
void DecodeBody(const Fields& f, SetVisible& m) { m.visible = f.Bool("visible"); }
void DecodeBody(const Fields& f, SetProperties& m) { m.properties = DecodeTable(f.Get("props")); }
void DecodeBody(const Fields& f, RpcRequest& m) {
    m.object = f.IntIn("obj", 0, kAnyInt);
    m.method = f.Str("method", IsValidMethod);
    m.toOthers = f.Bool("others");
    m.args = DecodeArgs(f);
}
void DecodeBody(const Fields& f, StreamRequest& m) {
    m.object = f.IntIn("obj", 0, kAnyInt);
    m.value = DecodeValue(f.Get("value"));
}
void DecodeBody(const Fields& f, DestroyRequest& m) { m.object = f.IntIn("obj", 0, kAnyInt); }
void DecodeBody(const Fields& f, LoadRequest& m) { m.scene = f.Str("scene", IsValidSceneName); }
void DecodeBody(const Fields& f, Ping& m) { m.clientTime = f.Double("ct"); }
void DecodeBody(const Fields& f, PresentTicket& m) { m.ticket = f.Str("ticket", IsTicketText); }
void DecodeBody(const Fields& f, Redirect& m) {
    m.op = f.Str("op", IsValidIdent);
    m.address = f.Str("address", IsTicketText);
    m.ticket = f.Str("ticket", IsTicketText);
}

void DecodeBody(const Fields& f, Welcome& m) {
    m.protocolVersion = f.Int("version");
    m.region = f.Str("region", IsValidRegion);
    m.serverTime = f.Double("time");
}
void DecodeBody(const Fields& f, Refused& m) {
    m.code = f.Str("code", IsValidIdent);
    m.message = f.Str("message", AnyText);
}
void DecodeBody(const Fields& f, Failed& m) {
    m.op = f.Str("op", IsValidIdent);
    // A number here, while the code of Refused is an identifier text; the two are not
    // interchangeable.
    m.code = f.Int("code");
    m.message = f.Str("message", AnyText);
}
void DecodeBody(const Fields& f, Joined& m) {
    m.room = f.Str("room", IsValidRoomName);
    m.maxPlayers = f.IntIn("max", 1, kMaxPlayersPerRoom);
    m.visible = f.Bool("visible");
    m.created = f.Bool("created");
    // 0 is accepted here and in HostChanged, although DecodePlayer takes actor numbers from 1 up,
    // so a host of 0 matches no listed player.
    m.host = f.IntIn("host", 0, kAnyInt);
    m.scene = f.Str("scene", SceneOrEmpty);
    m.you = f.IntIn("you", 1, kAnyInt);
    m.token = f.Str("token", TokenOrEmpty);
    // Appends to the list, which relies on `m` being new; DecodeByType makes a fresh one for each
    // message.
    for (const Json& p : f.Array("players", kMaxPlayersPerRoom)) m.players.push_back(DecodePlayer(p));
    // More than 4096 entries fail the message before a single one is decoded.
    for (const Json& s : f.Array("streams", 4096)) {
        if (!s.is_array() || s.size() != 2) Fail("a stream entry must be [object, value]");
        m.streams.emplace_back(DecodeInt(s[0], "stream object"), DecodeValue(s[1]));
    }
}
void DecodeBody(const Fields&, Left&) {}
void DecodeBody(const Fields& f, PlayerEntered& m) { m.player = DecodePlayer(f.Get("player")); }
void DecodeBody(const Fields& f, PlayerLeft& m) {
    m.actor = f.IntIn("actor", 1, kAnyInt);
    m.inactive = f.Bool("inactive");
}
void DecodeBody(const Fields& f, PlayerProps& m) {
    m.actor = f.IntIn("actor", 1, kAnyInt);
    m.changed = DecodeTable(f.Get("changed"));
}
void DecodeBody(const Fields& f, PlayerNick& m) {
    m.actor = f.IntIn("actor", 1, kAnyInt);
    m.nickname = f.Str("nick", IsValidNickname);
}
void DecodeBody(const Fields& f, RoomVisible& m) { m.visible = f.Bool("visible"); }
void DecodeBody(const Fields& f, HostChanged& m) { m.actor = f.IntIn("actor", 0, kAnyInt); }
void DecodeBody(const Fields& f, RpcEvent& m) {
    m.from = f.IntIn("from", 1, kAnyInt);
    m.object = f.IntIn("obj", 0, kAnyInt);
    m.method = f.Str("method", IsValidMethod);
    m.args = DecodeArgs(f);
}
void DecodeBody(const Fields& f, StreamEvent& m) {
    m.from = f.IntIn("from", 1, kAnyInt);
    m.object = f.IntIn("obj", 0, kAnyInt);
    m.value = DecodeValue(f.Get("value"));
}
void DecodeBody(const Fields& f, DestroyEvent& m) { m.object = f.IntIn("obj", 0, kAnyInt); }
void DecodeBody(const Fields& f, LoadEvent& m) { m.scene = f.Str("scene", IsValidSceneName); }
void DecodeBody(const Fields& f, Pong& m) {
    m.clientTime = f.Double("ct");
    m.serverTime = f.Double("st");
}

// Works for both variants: std::visit hands over the held message, and its type picks the Body
// overload. A message type added to a variant needs a kType, a Body and a DecodeBody, or this code
// does not compile.
template <typename Variant>
std::string EncodeAny(const Variant& message) {
    return std::visit(
        [](const auto& m) {
            Json j = Body(m);
            Json out = Json::object();
            // Set first because ordered_json keeps the order of insertion, so the type leads and
            // the fields follow in the order of Body.
            out["t"] = std::decay_t<decltype(m)>::kType;
            // The dump that follows writes one line without spaces and replaces bytes that are not
            // UTF-8 with U+FFFD; the library's default would throw on them.
            for (auto& [k, v] : j.items()) out[k] = v;
            return out.dump(-1, ' ', false, Json::error_handler_t::replace);
        },
        message);
}

// Walks the alternatives of the variant in order, one instantiation for each index, until a kType
// equals `type`. False means that no alternative has this name; a known type with a bad field
// throws instead.
template <typename Variant, size_t I = 0>
bool DecodeByType(const std::string& type, const Fields& f, std::optional<Variant>& out) {
    // Ends the recursion at compile time: past the last index, variant_alternative_t would not
    // compile.
    if constexpr (I < std::variant_size_v<Variant>) {
        using T = std::variant_alternative_t<I, Variant>;
        if (type == T::kType) {
            // `out` is filled only after the whole body was read, so a failure halfway leaves it
            // empty.
            T m;
            DecodeBody(f, m);
            out = std::move(m);
            return true;
        }
        return DecodeByType<Variant, I + 1>(type, f, out);
    } else {
        return false;
    }
}

// Sets either the message or the error, never both. The cheap checks on the raw text run before
// the parser, and what Fail or the JSON library throws while fields are read ends up as the error
// text.
template <typename Variant>
Decoded<Variant> DecodeAny(std::string_view text, size_t limit) {
    Decoded<Variant> result;
    // The limit counts bytes and is itself allowed.
    if (text.size() > limit) {
        result.error = "message of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                       std::to_string(limit);
        return result;
    }
    // The parser would stop at a NUL and ignore what follows; a message is one object and no more.
    if (text.find('\0') != std::string_view::npos) {
        result.error = "message holds a NUL byte";
        return result;
    }
    // Blanks before the object are left to the parser, but even a newline after it is refused. The
    // test for empty must come first, because back() on an empty view is undefined.
    if (text.empty() || text.back() != '}') {
        result.error = "message must end with its object's closing brace";
        return result;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value. `j`
    // must live until the end of the function, as Fields and `type` refer into it.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        result.error = "message is not valid JSON";
        return result;
    }
    if (!j.is_object()) {
        result.error = "message must be a JSON object";
        return result;
    }
    try {
        Fields f(j);
        const Json& t = f.Get("t");
        if (!t.is_string()) Fail("field 't' must be a string");
        const std::string& type = t.get_ref<const std::string&>();
        std::optional<Variant> message;
        // The name is quoted in the error only if it is a valid identifier; otherwise a "?" stands
        // in for it.
        if (!DecodeByType<Variant>(type, f, message))
            Fail("unknown message type '" + (IsValidIdent(type) ? type : std::string("?")) + "'");
        result.message = std::move(message);
    } catch (const DecodeFailure& e) {
        result.error = e.what();
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("malformed message: ") + e.what();
    }
    return result;
}

}  // namespace

std::string Encode(const ClientMessage& message) { return EncodeAny(message); }
std::string Encode(const ServerMessage& message) { return EncodeAny(message); }

// Client and server messages have separate size limits and separate lists of types, so a name that
// only the other side's variant knows is reported as unknown.
Decoded<ClientMessage> DecodeClientMessage(std::string_view text) {
    return DecodeAny<ClientMessage>(text, kMaxClientMessageBytes);
}
Decoded<ServerMessage> DecodeServerMessage(std::string_view text) {
    return DecodeAny<ServerMessage>(text, kMaxServerMessageBytes);
}

// Uses the same dump settings as EncodeAny, so the result is what the value takes up inside a
// message. The value true is written as ["b",true], which is 10 bytes. The text is really built
// and then dropped, so the cost grows with the value.
size_t EncodedBytes(const Value& value) {
    return EncodeValue(value).dump(-1, ' ', false, Json::error_handler_t::replace).size();
}
// Counts brackets, keys and commas too: an empty table is 2 bytes, and one entry hp = true is 19.
size_t EncodedBytes(const Table& table) {
    return EncodeTable(table).dump(-1, ' ', false, Json::error_handler_t::replace).size();
}

// Gives the same name that EncodeAny writes under "t", without encoding anything.
const char* TypeOf(const ClientMessage& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kType; }, message);
}
const char* TypeOf(const ServerMessage& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kType; }, message);
}

}  // namespace protocol
