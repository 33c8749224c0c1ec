/*
 * Turns the card file into a checked catalogue, and a catalogue into the scene objects of the
 * deck. LoadFile walks the document from the top and passes each part to a helper together with
 * its path, so that the first problem found throws with the exact field in its message.
 * CreateDeckManager then builds the objects from the catalogue without checking names, shapes or
 * amounts again.
 */
#include "progression/CardCatalogue.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/JsonFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/Card.h"
#include "progression/DeckManager.h"
#include "progression/SampleCardItem.h"

namespace swingshot {

namespace {
using Json = nlohmann::json;

// Both limits lie well inside int32_t, whose largest value is 2147483647.
constexpr int32_t kMostCoinsOrCopies = 1000000000;
constexpr int32_t kHighestLevel = 100000;

// Reads the fields of one file, naming the file and the field in every error.
class Reader {
public:
    // The file name is kept only for error messages; the document is passed to each method
    // separately.
    explicit Reader(std::filesystem::path file) : file_(std::move(file)) {}

    // Being noreturn, it lets the readers below go straight on after a failed check. A bad third
    // entry reads as "upgrades.copies[2]: must be a whole number" after the file name.
    [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
        throw std::runtime_error("cards " + file_.string() + ": " + field + ": " + why);
    }
    // A non-empty `path` ends in a dot, so the key can be appended directly: an extra "size" in
    // the second card is reported as "cards[1].size". Run this before At on the same value, so
    // that something other than an object is reported as such and not as a missing key.
    void OnlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) const {
        if (!obj.is_object()) Fail(path.empty() ? "top level" : path, "must be an object");
        for (const auto& item : obj.items()) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return item.key() == k; })) {
                Fail(path + item.key(), "unknown key");
            }
        }
    }
    const Json& At(const Json& obj, const char* key, const std::string& path) const {
        if (!obj.contains(key)) Fail(path + key, "missing");
        return obj.at(key);
    }
    int32_t Int(const Json& v, const std::string& field, int32_t min, int32_t max) const {
        // The type is tested first because 3.0 parses as a floating-point number and is refused,
        // even though its value is whole. The cast below relies on the result lying within `min`
        // and `max`.
        if (!v.is_number_integer()) Fail(field, "must be a whole number");
        return static_cast<int32_t>(engine::JsonWholeNumber(v, min, max, "cards " + file_.string(), field));
    }
    float Float(const Json& v, const std::string& field, double min, double max) const {
        if (!v.is_number()) Fail(field, "must be a number");
        return static_cast<float>(engine::JsonNumber(v, min, max, "cards " + file_.string(), field));
    }
    std::string String(const Json& v, const std::string& field) const {
        if (!v.is_string()) Fail(field, "must be a string");
        return v.get<std::string>();
    }
    bool Bool(const Json& v, const std::string& field) const {
        if (!v.is_boolean()) Fail(field, "must be true or false");
        return v.get<bool>();
    }
    engine::Color Colour(const Json& v, const std::string& field) const {
        // A value that is not a string becomes empty text, so it fails the same test and gets the
        // same message as a malformed colour.
        const std::string text = v.is_string() ? v.get<std::string>() : "";
        const bool hex = text.size() == 7 && text[0] == '#' &&
                         std::all_of(text.begin() + 1, text.end(),
                                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!hex) Fail(field, "must be a colour \"#rrggbb\", not " + v.dump());
        // Reads two hex digits from position `at`: "#ff8000" gives 255, 128 and 0. The digits were
        // checked above, so stoi finds a number each time.
        const auto byte = [&text](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
        return engine::Color::FromBytes(byte(1), byte(3), byte(5));
    }
    std::vector<int32_t> Amounts(const Json& v, const std::string& field) const {
        if (!v.is_array() || v.empty()) Fail(field, "must be a non-empty list");
        std::vector<int32_t> out;
        for (size_t i = 0; i < v.size(); ++i) {
            // The minimum of 1 rules out an upgrade step that costs nothing.
            out.push_back(Int(v[i], field + "[" + std::to_string(i) + "]", 1, kMostCoinsOrCopies));
        }
        return out;
    }

private:
    std::filesystem::path file_;
};

UpgradeTable ReadUpgrades(const Reader& r, const Json& doc) {
    const Json& u = r.At(doc, "upgrades", "");
    r.OnlyKeys(u, "upgrades.", {"copies", "coins", "beyondCopies", "beyondCoins", "maxLevel"});
    UpgradeTable t;
    t.copies = r.Amounts(r.At(u, "copies", "upgrades."), "upgrades.copies");
    t.coins = r.Amounts(r.At(u, "coins", "upgrades."), "upgrades.coins");
    // The two lists describe the same levels entry by entry, so different lengths would leave a
    // level with only one of its prices.
    if (t.coins.size() != t.copies.size())
        r.Fail("upgrades.coins", "must list as many levels as upgrades.copies");
    t.beyondCopies =
        r.Int(r.At(u, "beyondCopies", "upgrades."), "upgrades.beyondCopies", 1, kMostCoinsOrCopies);
    t.beyondCoins = r.Int(r.At(u, "beyondCoins", "upgrades."), "upgrades.beyondCoins", 1, kMostCoinsOrCopies);
    // Cards start at level 1 and refuse to upgrade at `maxLevel`, so 2 is the lowest value that
    // allows any upgrade.
    t.maxLevel = r.Int(r.At(u, "maxLevel", "upgrades."), "upgrades.maxLevel", 2, kHighestLevel);
    return t;
}

CardPicture ReadPicture(const Reader& r, const Json& v, const std::string& path) {
    r.OnlyKeys(v, path, {"shape", "top", "bottom", "ink"});
    CardPicture p;
    p.shape = r.String(r.At(v, "shape", path), path + "shape");
    const auto& shapes = CardPicture::Shapes();
    // An unknown shape is caught here, with its field name, because Paint would otherwise throw
    // later, while the deck is being built.
    if (std::find(shapes.begin(), shapes.end(), p.shape) == shapes.end())
        r.Fail(path + "shape", "unknown shape \"" + p.shape + "\"");
    p.top = r.Colour(r.At(v, "top", path), path + "top");
    p.bottom = r.Colour(r.At(v, "bottom", path), path + "bottom");
    p.ink = r.Colour(r.At(v, "ink", path), path + "ink");
    return p;
}

// The length limit counts bytes, and 40 itself is allowed. The cast to unsigned char is needed
// because isalnum is undefined for negative char values, which non-ASCII text can produce.
bool IsCardName(const std::string& name) {
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

CardCatalogue::CardData ReadCard(const Reader& r, const Json& v, const std::string& path) {
    r.OnlyKeys(v, path, {"name", "description", "spawnTime", "damage", "initiallyUnlocked", "picture"});
    CardCatalogue::CardData c;
    c.name = r.String(r.At(v, "name", path), path + "name");
    // The saved deck joins names with ',', so a name keeps to a plain alphabet.
    if (!IsCardName(c.name))
        r.Fail(path + "name", "must be 1 to 40 letters, digits, '-' or '_', not \"" + c.name + "\"");
    c.description = r.String(r.At(v, "description", path), path + "description");
    c.spawnTime = r.Float(r.At(v, "spawnTime", path), path + "spawnTime", 0, 600);
    c.damage = r.Float(r.At(v, "damage", path), path + "damage", 0, 1000000);
    c.initiallyUnlocked = r.Bool(r.At(v, "initiallyUnlocked", path), path + "initiallyUnlocked");
    c.picture = ReadPicture(r, r.At(v, "picture", path), path + "picture.");
    return c;
}
}  // namespace

CardCatalogue CardCatalogue::LoadFile(const std::filesystem::path& file) {
    const Json doc = engine::ReadJsonFile(file, "cards");
    const Reader r(file);
    // This also proves that the top level is an object, which the At calls below count on.
    r.OnlyKeys(doc, "", {"deckSize", "upgrades", "cards"});
    CardCatalogue catalogue;
    catalogue.deckSize = r.Int(r.At(doc, "deckSize", ""), "deckSize", 1, 8);
    catalogue.upgrades = ReadUpgrades(r, doc);
    const Json& cards = r.At(doc, "cards", "");
    if (!cards.is_array()) r.Fail("cards", "must be a list");
    std::set<std::string> names;
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string path = "cards[" + std::to_string(i) + "].";
        CardData card = ReadCard(r, cards[i], path);
        // Names form the preference keys, so two cards with one name would share level and copies.
        // The later card is the one reported: a repeat of card 0 at index 3 fails as
        // "cards[3].name".
        if (!names.insert(card.name).second) r.Fail(path + "name", "\"" + card.name + "\" is already a card");
        catalogue.cards.push_back(std::move(card));
    }
    // Checked once the list is complete: a `deckSize` of 4 with 3 cards could not fill the deck.
    if (catalogue.cards.size() < static_cast<size_t>(catalogue.deckSize)) {
        r.Fail("cards", "needs at least deckSize (" + std::to_string(catalogue.deckSize) + ") cards");
    }
    return catalogue;
}

DeckManager& CardCatalogue::CreateDeckManager(engine::Scene& scene) const {
    engine::GameObject& owner = scene.CreateObject("DeckManager");
    std::vector<Card*> all;
    for (const CardData& data : cards) {
        // The object's name becomes the card's identity and part of its preference keys, so it has
        // to be the catalogue name unchanged.
        engine::GameObject& o = scene.CreateObject(data.name);
        o.transform().SetParent(&owner.transform(), false);
        SampleCardItem& item = o.AddComponent<SampleCardItem>();
        item.icon = data.picture.Paint();
        item.spawnTime = data.spawnTime;
        item.damage = data.damage;
        Card& card = o.AddComponent<Card>();
        // The item sits on the same object as the card that points to it. These fields are filled
        // in after the component is created, so Card::Load must not run earlier: it reads
        // `intiallyUnlocked` and tells `cardItem` the level.
        card.cardItem = &item;
        card.description = data.description;
        card.intiallyUnlocked = data.initiallyUnlocked;
        card.upgrades = upgrades;
        all.push_back(&card);
    }
    // The manager is added last, when the cards it receives are fully set up.
    return owner.AddComponent<DeckManager>(std::move(all), deckSize);
}

}  // namespace swingshot
