/*
 * Reads shop.json into a ShopContent and rejects content the shop could not show. Load parses the
 * file, then reads the items, and after them the shelf and the rotating groups, whose names are
 * looked up among the items already read. Checks go through Reader, which turns a failure into a
 * std::runtime_error naming the file and the field. The result is returned once the whole file has
 * been read, so a caller never gets a half-filled one.
 */
#include "shop/ShopContent.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "shop/LocalClock.h"

namespace swingshot {

namespace {
using nlohmann::json;

// Checked access to JSON fields. The where argument is the path of the enclosing object with its
// final dot, so "items[2]." and the key "cost" are reported as "items[2].cost".
struct Reader {
    std::string file;
    // Being noreturn lets KindOf and CurrencyOf end in a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error(file + ": " + field + ": " + why);
    }
    // The result refers into j, so the parsed document must outlive it. A j that is not an object
    // is reported as a missing key too.
    const json& At(const json& j, const std::string& key, const std::string& where) const {
        if (!j.is_object() || !j.contains(key)) Fail(where + key, "missing");
        return j.at(key);
    }
    std::string String(const json& j, const std::string& key, const std::string& where) const {
        const json& v = At(j, key, where);
        if (!v.is_string()) Fail(where + key, "must be text");
        return v.get<std::string>();
    }
    int Int(const json& j, const std::string& key, const std::string& where, int min) const {
        const json& v = At(j, key, where);
        if (!v.is_number_integer()) Fail(where + key, "must be a whole number");
        // Read as long long so that the range is checked before narrowing: 3000000000 is refused
        // here instead of overflowing int. The upper limit lies below the largest 32-bit int,
        // 2147483647.
        const long long n = v.get<long long>();
        if (n < min || n > 2000000000LL) Fail(where + key, "out of range");
        return static_cast<int>(n);
    }
    float Float(const json& j, const std::string& key, const std::string& where) const {
        const json& v = At(j, key, where);
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 60) Fail(where + key, "must be 0 to 60");
        return v.get<float>();
    }
};

ShopContent::Kind KindOf(const Reader& r, const std::string& text, const std::string& where) {
    if (text == "coins") return ShopContent::Kind::Coins;
    if (text == "gems") return ShopContent::Kind::Gems;
    if (text == "chest") return ShopContent::Kind::Chest;
    if (text == "skin") return ShopContent::Kind::Skin;
    if (text == "emote") return ShopContent::Kind::Emote;
    r.Fail(where, "unknown kind '" + text + "'");
}

CurrencyType CurrencyOf(const Reader& r, const std::string& text, const std::string& where) {
    if (text == "coin") return CurrencyType::Coin;
    if (text == "gem") return CurrencyType::Gem;
    if (text == "rv") return CurrencyType::RV;
    if (text == "money") return CurrencyType::Money;
    r.Fail(where, "unknown currency '" + text + "'");
}

// The currency is read before the cost because it sets the lowest cost allowed. The description
// may be left out and is then empty.
ShopContent::Item ReadItem(const Reader& r, const json& j, const std::string& where) {
    ShopContent::Item it;
    it.name = r.String(j, "name", where);
    it.kind = KindOf(r, r.String(j, "kind", where), where + "kind");
    it.itemName = r.String(j, "itemName", where);
    it.description = j.contains("description") ? r.String(j, "description", where) : "";
    it.currency = CurrencyOf(r, r.String(j, "currency", where), where + "currency");
    // A view-priced item needs at least one view; the others may be free.
    it.cost = r.Int(j, "cost", where, it.currency == CurrencyType::RV ? 1 : 0);
    it.unique = j.value("unique", false);
    // A chest takes no amount from the file and keeps the default of Item; for the other kinds the
    // field is required.
    if (it.kind != ShopContent::Kind::Chest) it.amount = r.Int(j, "amount", where, 0);
    if (j.contains("icon")) {
        it.icon = r.String(j, "icon", where);
        // The colour is required as soon as an icon is given; without an icon both keep their
        // defaults.
        const json& c = r.At(j, "iconColor", where);
        if (!c.is_array() || c.size() != 3) r.Fail(where + "iconColor", "must be [r, g, b] bytes");
        it.iconColor = engine::Color::FromBytes(c[0].get<uint8_t>(), c[1].get<uint8_t>(), c[2].get<uint8_t>());
    }
    return it;
}

// Needs c.items filled beforehand, since a name that Find does not know fails the load. An empty
// list fails too, but a name may appear more than once.
std::vector<std::string> ReadNames(const Reader& r, const ShopContent& c, const json& list, const std::string& where) {
    if (!list.is_array() || list.empty()) r.Fail(where, "must be a list of item names");
    std::vector<std::string> out;
    for (const json& n : list) {
        if (!n.is_string() || !c.Find(n.get<std::string>())) r.Fail(where, "names no item: " + n.dump());
        out.push_back(n.get<std::string>());
    }
    return out;
}
}  // namespace

// The pointer leads into items, so it holds until that vector is changed. Load refuses duplicate
// names, which makes the first match the sole one in loaded content.
const ShopContent::Item* ShopContent::Find(const std::string& name) const {
    for (const Item& it : items) {
        if (it.name == name) return &it;
    }
    return nullptr;
}

ShopContent ShopContent::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path path = assetsDir / "shop.json";
    Reader r{path.string()};
    std::ifstream in(path);
    if (!in) r.Fail("file", "cannot be read");
    json j;
    // Parse errors are caught and passed to Fail, so that a malformed file is reported with its
    // path like the other failures.
    try {
        j = json::parse(in);
    } catch (const json::exception& e) {
        r.Fail("file", e.what());
    }
    ShopContent c;
    c.moneyPrefix = r.String(j, "moneyPrefix", "");
    const json& previews = r.At(j, "previewFramesPerSecond", "");
    c.skinPreviewFramesPerSecond = r.Float(previews, "skin", "previewFramesPerSecond.");
    c.emotePreviewFramesPerSecond = r.Float(previews, "emote", "previewFramesPerSecond.");
    const json& items = r.At(j, "items", "");
    if (!items.is_array() || items.empty()) r.Fail("items", "must be a list");
    std::set<std::string> names;
    for (size_t i = 0; i < items.size(); ++i) {
        Item it = ReadItem(r, items[i], "items[" + std::to_string(i) + "].");
        // Items are referred to by name, so a second item with the same name could never be
        // reached through Find.
        if (!names.insert(it.name).second) r.Fail("items[" + std::to_string(i) + "].name", "used twice: " + it.name);
        c.items.push_back(std::move(it));
    }
    c.shelf = ReadNames(r, c, r.At(j, "shelf", ""), "shelf");
    const json& rot = r.At(j, "rotating", "");
    c.rotatingId = r.String(rot, "id", "rotating.");
    // At least 1 hour, because RotationsSince answers 0 for a period that is not positive and the
    // offer would stay on the first group.
    c.rotateHours = r.Int(rot, "rotateHours", "rotating.", 1);
    c.startDatetime = r.String(rot, "startDatetime", "rotating.");
    // The date is tried here, though it is kept as text, so that a bad one fails at load with its
    // field name and not later, when RotatingShop starts.
    if (!ParseDate(c.startDatetime)) r.Fail("rotating.startDatetime", "is not a date: " + c.startDatetime);
    const json& groups = r.At(rot, "groups", "rotating.");
    if (!groups.is_array() || groups.empty()) r.Fail("rotating.groups", "must be a list of groups");
    for (size_t g = 0; g < groups.size(); ++g) {
        c.rotatingGroups.push_back(ReadNames(r, c, groups[g], "rotating.groups[" + std::to_string(g) + "]"));
    }
    return c;
}

}  // namespace swingshot
