/*
 * Builds golfer looks from a JSON catalogue. For each skin the loader starts with a fresh list of
 * the shared body parts, appends the extra pieces the skin names, and turns its colours into
 * materials in slot order, because each part refers to its material by slot number. A skin that
 * breaks a rule stops the whole load with an exception that names the file. The default catalogue
 * takes the same path once and keeps the result.
 */
#include "golfers/SkinLook.h"
#include "engine/core/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "golfers/GolferRig.h"

namespace swingshot {

namespace {

using engine::Vec3;

// The rotation stays zero unless a row gives one; only the "tail" piece does.
CharacterPart Part(std::string_view bone, PartShape shape, Vec3 size, Vec3 offset, int material,
                   Vec3 euler = Vec3(0)) {
    return CharacterPart{std::string(bone), shape, size, offset, euler, material};
}

// The body every golfer shares: boxes for the trunk, capsules for the limbs.
std::vector<CharacterPart> BodyParts() {
    using namespace bones;
    const auto Box = PartShape::Box, Cap = PartShape::Capsule, Sph = PartShape::Sphere;
    // Returned by value, so each model can append its own pieces without changing the body of
    // another skin.
    return {
        Part(kHips, Box, {0.32f, 0.16f, 0.2f}, {0, -0.02f, 0}, kTrousersSlot),
        Part(kSpine, Box, {0.3f, 0.2f, 0.19f}, {0, 0.1f, 0}, kShirtSlot),
        Part(kChest, Box, {0.38f, 0.24f, 0.22f}, {0, 0.1f, 0}, kShirtSlot),
        Part(kNeck, Cap, {0.09f, 0.1f, 0.09f}, {0, 0.04f, 0}, kSkinToneSlot),
        Part(kHead, Sph, {0.22f, 0.25f, 0.23f}, {0, 0.1f, 0.01f}, kSkinToneSlot),
        Part(kLeftUpperArm, Cap, {0.1f, 0.3f, 0.1f}, {0, -0.14f, 0}, kShirtSlot),
        Part(kRightUpperArm, Cap, {0.1f, 0.3f, 0.1f}, {0, -0.14f, 0}, kShirtSlot),
        Part(kLeftLowerArm, Cap, {0.08f, 0.27f, 0.08f}, {0, -0.125f, 0}, kSkinToneSlot),
        Part(kRightLowerArm, Cap, {0.08f, 0.27f, 0.08f}, {0, -0.125f, 0}, kSkinToneSlot),
        Part(kLeftHand, Box, {0.06f, 0.1f, 0.08f}, {0, -0.04f, 0}, kAccentSlot),
        Part(kRightHand, Box, {0.06f, 0.1f, 0.08f}, {0, -0.04f, 0}, kSkinToneSlot),
        Part(kLeftUpperLeg, Cap, {0.14f, 0.44f, 0.14f}, {0, -0.21f, 0}, kTrousersSlot),
        Part(kRightUpperLeg, Cap, {0.14f, 0.44f, 0.14f}, {0, -0.21f, 0}, kTrousersSlot),
        Part(kLeftLowerLeg, Cap, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, kTrousersSlot),
        Part(kRightLowerLeg, Cap, {0.11f, 0.42f, 0.11f}, {0, -0.21f, 0}, kTrousersSlot),
        Part(kLeftFoot, Box, {0.1f, 0.07f, 0.24f}, {0, -0.015f, 0.06f}, kShoesSlot),
        Part(kRightFoot, Box, {0.1f, 0.07f, 0.24f}, {0, -0.015f, 0.06f}, kShoesSlot),
    };
}

// Extra pieces a skin can add, by name.
const std::map<std::string, std::vector<CharacterPart>>& Pieces() {
    using namespace bones;
    const auto Box = PartShape::Box, Cyl = PartShape::Cylinder, Sph = PartShape::Sphere,
               Cap = PartShape::Capsule;
    // Built on the first call and kept, so iterators into it stay valid while the loader copies
    // parts out. The keys are the strings a skin lists under "pieces". Pieces are added to the
    // body and replace nothing, so a covering piece has to be larger than the part beneath: the
    // glove box is 0.005 larger than the right hand on each axis. "gloves" adds no left hand,
    // since the body's left hand already uses the accent slot.
    static const std::map<std::string, std::vector<CharacterPart>> pieces = {
        {"cap",
         {Part(kHead, Sph, {0.24f, 0.12f, 0.25f}, {0, 0.19f, 0}, kHairSlot),
          Part(kHead, Box, {0.2f, 0.02f, 0.12f}, {0, 0.17f, 0.15f}, kAccentSlot)}},
        {"visor",
         {Part(kHead, Cyl, {0.25f, 0.04f, 0.25f}, {0, 0.17f, 0}, kAccentSlot),
          Part(kHead, Box, {0.22f, 0.02f, 0.12f}, {0, 0.16f, 0.16f}, kAccentSlot),
          Part(kHead, Sph, {0.23f, 0.1f, 0.23f}, {0, 0.2f, -0.02f}, kHairSlot)}},
        {"bucketHat",
         {Part(kHead, Cyl, {0.36f, 0.03f, 0.36f}, {0, 0.17f, 0}, kHairSlot),
          Part(kHead, Cyl, {0.24f, 0.1f, 0.24f}, {0, 0.22f, 0}, kHairSlot)}},
        {"topHat",
         {Part(kHead, Cyl, {0.34f, 0.02f, 0.34f}, {0, 0.19f, 0}, kHairSlot),
          Part(kHead, Cyl, {0.2f, 0.22f, 0.2f}, {0, 0.3f, 0}, kHairSlot),
          Part(kHead, Cyl, {0.205f, 0.04f, 0.205f}, {0, 0.22f, 0}, kAccentSlot)}},
        {"beanie",
         {Part(kHead, Sph, {0.245f, 0.16f, 0.25f}, {0, 0.18f, -0.005f}, kHairSlot),
          Part(kHead, Sph, {0.07f, 0.07f, 0.07f}, {0, 0.27f, 0}, kAccentSlot)}},
        {"shortHair", {Part(kHead, Sph, {0.235f, 0.14f, 0.24f}, {0, 0.17f, -0.01f}, kHairSlot)}},
        {"longHair",
         {Part(kHead, Sph, {0.24f, 0.15f, 0.245f}, {0, 0.17f, -0.01f}, kHairSlot),
          Part(kHead, Box, {0.22f, 0.22f, 0.06f}, {0, 0.04f, -0.11f}, kHairSlot)}},
        {"beard", {Part(kHead, Sph, {0.2f, 0.12f, 0.12f}, {0, 0.02f, 0.07f}, kHairSlot)}},
        {"sunglasses", {Part(kHead, Box, {0.2f, 0.04f, 0.02f}, {0, 0.12f, 0.12f}, kAccentSlot)}},
        {"bowTie", {Part(kChest, Box, {0.1f, 0.05f, 0.03f}, {0, 0.2f, 0.115f}, kAccentSlot)}},
        {"vest",
         {Part(kChest, Box, {0.4f, 0.25f, 0.23f}, {0, 0.09f, 0.005f}, kAccentSlot),
          Part(kSpine, Box, {0.31f, 0.18f, 0.2f}, {0, 0.1f, 0.005f}, kAccentSlot)}},
        {"belt", {Part(kHips, Box, {0.33f, 0.04f, 0.21f}, {0, 0.05f, 0}, kAccentSlot)}},
        {"backpack", {Part(kChest, Box, {0.26f, 0.3f, 0.12f}, {0, 0.06f, -0.17f}, kAccentSlot)}},
        {"headband", {Part(kHead, Cyl, {0.235f, 0.04f, 0.24f}, {0, 0.15f, 0}, kAccentSlot)}},
        {"gloves", {Part(kRightHand, Box, {0.065f, 0.105f, 0.085f}, {0, -0.04f, 0}, kAccentSlot)}},
        {"tail", {Part(kHips, Cap, {0.05f, 0.3f, 0.05f}, {0, 0.0f, -0.18f}, kHairSlot, {-60, 0, 0})}},
    };
    return pieces;
}

// Adds the place of the fault to a bad colour. The type check comes first so that a number or an
// object gets this message and not the loader's general "malformed" one.
engine::Color ReadColor(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string()) throw std::runtime_error(where + ": a colour must be a \"#rrggbb\" string");
    try {
        return engine::Color::FromHex(j.get<std::string>().c_str());
    } catch (const std::invalid_argument& e) {
        // FromHex's std::invalid_argument becomes a std::runtime_error here, because the loader's
        // own handler catches only JSON exceptions and would let it through without the file, skin
        // and slot.
        throw std::runtime_error(where + ": " + e.what());
    }
}

}  // namespace

std::vector<SkinLook> LoadSkinCatalogue(const std::filesystem::path& file) {
    const std::string where = "skin catalogue " + file.string();
    const nlohmann::json json = engine::ReadJsonFile(file, "skin catalogue");
    // The position in this list is the slot number, so the order must match GolferMaterialSlot.
    // Swapping two names would put their colours on each other's parts.
    static const char* kSlotNames[kGolferSlotCount] = {"shirt", "trousers", "skinTone",
                                                       "hair",  "shoes",    "accent"};
    std::vector<SkinLook> looks;
    std::set<std::string> names;
    // Missing keys and wrong types surface as JSON exceptions and are reworded below. The
    // std::runtime_error thrown inside the loop is not of that type, so its more exact message
    // passes through unchanged.
    try {
        for (const auto& s : json.at("skins")) {
            SkinLook look;
            look.name = s.at("name").get<std::string>();
            const std::string here = where + ", skin '" + look.name + "'";
            // insert reports false in second when the name is already in the set, so the second
            // skin of that name is the one that fails.
            if (!names.insert(look.name).second) throw std::runtime_error(here + ": the name is used twice");
            // Stays writable while the parts are gathered; the look then holds it as a pointer to
            // const, so those who share the model cannot alter it through the look.
            auto model = std::make_shared<CharacterModel>();
            model->name = "Golfer/" + look.name;
            model->parts = BodyParts();
            model->materialCount = kGolferSlotCount;
            // A skin without "pieces" gets an empty array and so the plain body.
            for (const auto& p : s.value("pieces", nlohmann::json::array())) {
                const std::string piece = p.get<std::string>();
                auto it = Pieces().find(piece);
                if (it == Pieces().end()) throw std::runtime_error(here + ": unknown piece '" + piece + "'");
                // Parts go after the body in the order listed. With "cap" and "belt" the model has
                // 17 + 2 + 1 = 20 parts. A piece listed twice is added twice.
                model->parts.insert(model->parts.end(), it->second.begin(), it->second.end());
            }
            const auto& colors = s.at("colors");
            // Unknown keys are looked for before missing ones, so a misspelt "shoe" is reported as
            // such and not as a missing "shoes". Together the two loops require exactly the names
            // in kSlotNames.
            for (const auto& [key, value] : colors.items()) {
                if (std::find(std::begin(kSlotNames), std::end(kSlotNames), key) == std::end(kSlotNames)) {
                    throw std::runtime_error(here + ": unknown colour slot '" + key + "'");
                }
            }
            for (int slot = 0; slot < kGolferSlotCount; ++slot) {
                if (!colors.contains(kSlotNames[slot])) {
                    throw std::runtime_error(here + ": no colour for '" + kSlotNames[slot] + "'");
                }
                SkinMaterial m;
                m.color =
                    ReadColor(colors.at(kSlotNames[slot]), here + ", colour '" + kSlotNames[slot] + "'");
                // Shoes and accent parts get 0.5, the other four slots 0.15.
                m.floats["_Glossiness"] = slot == kShoesSlot || slot == kAccentSlot ? 0.5f : 0.15f;
                // Pushed once per slot in ascending order, so the index in materials equals the
                // slot number.
                look.materials.push_back(std::move(m));
            }
            look.mesh = std::move(model);
            looks.push_back(std::move(look));
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(where + ": malformed: " + e.what());
    }
    // An empty "skins" list passes the loop without an error, so it has to be caught here.
    if (looks.empty()) throw std::runtime_error(where + ": no skins");
    return looks;
}

const std::vector<SkinLook>& DefaultSkinCatalogue() {
    // Loaded on the first call. If loading throws, the static stays uninitialised and the next
    // call tries again.
    static const std::vector<SkinLook> catalogue =
        LoadSkinCatalogue(std::filesystem::path(SWINGSHOT_ASSETS_DIR) / "skins.json");
    return catalogue;
}

}  // namespace swingshot
