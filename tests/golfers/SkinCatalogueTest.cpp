/*
 * Checks the shipped skins for distinct names and looks, and feeds LoadSkinCatalogue broken JSON
 * files that it must refuse with a message naming the fault.
 */
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "golfers/SkinLook.h"
#include "support/TestEngine.h"

using namespace swingshot;

TEST(SkinCatalogue, ShipsAtLeastEightDistinctSkins) {
    const auto& skins = DefaultSkinCatalogue();
    ASSERT_GE(skins.size(), 8u);
    std::set<std::string> names;
    std::set<std::vector<float>> looks;
    for (const auto& s : skins) {
        names.insert(s.name);
        ASSERT_EQ(s.materials.size(), static_cast<size_t>(kGolferSlotCount)) << s.name;
        // A look is the colours of all slots in order plus the number of mesh parts. Two skins
        // with equal colours therefore differ only if their part counts do; which parts they wear
        // is not compared.
        std::vector<float> key;
        for (const auto& m : s.materials) key.insert(key.end(), {m.color.r, m.color.g, m.color.b});
        key.push_back(static_cast<float>(s.mesh->parts.size()));
        looks.insert(key);
    }
    EXPECT_EQ(names.size(), skins.size());
    EXPECT_EQ(looks.size(), skins.size()) << "two skins look the same";
}

TEST(SkinCatalogue, RejectsBrokenEntries) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // A complete colour block, put in wherever a case says COLORS, so that the entry has no other
    // fault than the one it is meant to show.
    const char* colors =
        R"("colors": {"shirt": "#ffffff", "trousers": "#000000", "skinTone": "#f1c27d", "hair": "#222222", "shoes": "#ffffff", "accent": "#ff0000"})";
    const std::vector<Case> cases = {
        {"unknown piece", R"({"skins": [{"name": "A", "pieces": ["jetpack"], COLORS}]})",
         "unknown piece 'jetpack'"},
        {"missing colour", R"({"skins": [{"name": "A", "colors": {"shirt": "#ffffff"}}]})",
         "no colour for 'trousers'"},
        {"bad colour",
         R"({"skins": [{"name": "A", "colors": {"shirt": "white", "trousers": "#000000", "skinTone": "#f1c27d", "hair": "#222222", "shoes": "#ffffff", "accent": "#ff0000"}}]})",
         "colour 'shirt'"},
        {"unknown slot", R"({"skins": [{"name": "A", "colors": {"hat": "#ffffff"}}]})",
         "unknown colour slot 'hat'"},
        {"twice", R"({"skins": [{"name": "A", COLORS}, {"name": "A", COLORS}]})", "used twice"},
        {"empty", R"({"skins": []})", "no skins"},
        {"not json", R"({"skins": [)", "not valid JSON"},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        std::string text = c.json;
        // Replaces each COLORS, which the case with two skins needs. The search is case-sensitive,
        // so the lower-case key in the inserted text is not found again and the loop ends.
        for (size_t p; (p = text.find("COLORS")) != std::string::npos;) text.replace(p, 6, colors);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(dir.path() / "skins.json", std::ios::trunc) << text;
        try {
            LoadSkinCatalogue(dir.path() / "skins.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            // Matches only part of the message, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}
