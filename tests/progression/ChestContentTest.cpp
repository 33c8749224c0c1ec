/*
 * Checks that chest content read from JSON reaches the chest and its dropper unchanged, and that
 * malformed text is refused. The shipped asset goes through LoadFile and then ApplyTo, and the
 * target fields are compared with the loaded ones. The malformed cases share one parameterised
 * body, which writes the text to a temporary file, loads it and searches the error message for the
 * path and the fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "progression/Chest.h"
#include "progression/ChestContent.h"
#include "progression/ChestDropper.h"
#include "support/TestEngine.h"

using swingshot::ChestContent;
using testing_support::TempDir;

namespace {

struct BadFileCase {
    std::string name;
    std::string text;
    // A piece of text the error must contain: the key at fault, or a phrase such as "both 0" where
    // no single key is to blame.
    std::string fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class ChestContentBadFile : public ::testing::TestWithParam<BadFileCase> {};

std::filesystem::path Write(const TempDir& dir, const std::string& text) {
    const auto file = dir.path() / "chest.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(file) << text;
    return file;
}

}  // namespace

TEST(ChestContent, TheGameFileLoadsAndFillsTheChestAndItsDropper) {
    const ChestContent c = ChestContent::LoadFile(std::filesystem::path(SWINGSHOT_SOURCE_DIR) / "assets" / "chest.json");
    testing_support::TestEngine t;
    auto& chest = t.Create("Chest").AddComponent<swingshot::Chest>();
    auto& dropper = t.Create("Dropper").AddComponent<swingshot::ChestDropper>();
    c.ApplyTo(chest, dropper);
    EXPECT_EQ(chest.startingOpenCount, c.startingOpenCount);
    EXPECT_GE(c.startingOpenCount, 1);
    EXPECT_FLOAT_EQ(dropper.coinChance, c.coinChance);
    EXPECT_FLOAT_EQ(dropper.cardChance, c.cardChance);
    EXPECT_FLOAT_EQ(dropper.skinChance, c.skinChance);
}

TEST_P(ChestContentBadFile, IsRefusedNamingTheFileAndTheField) {
    TempDir dir;
    const auto file = Write(dir, GetParam().text);
    try {
        ChestContent::LoadFile(file);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().fault), std::string::npos) << what;
    }
}

// Apart from the array case, each text departs from valid content in one way, so the expected
// fault is the only one to report.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChestContentBadFile,
    ::testing::Values(
        BadFileCase{"NoOpenings", R"({"startingOpenCount": 0, "coinChance": 1, "cardChance": 1, "skinChance": 0})", "startingOpenCount"},
        BadFileCase{"TooManyOpenings", R"({"startingOpenCount": 10, "coinChance": 1, "cardChance": 1, "skinChance": 0})", "startingOpenCount"},
        BadFileCase{"FractionalOpenings", R"({"startingOpenCount": 2.5, "coinChance": 1, "cardChance": 1, "skinChance": 0})", "startingOpenCount"},
        BadFileCase{"NegativeChance", R"({"startingOpenCount": 4, "coinChance": -1, "cardChance": 1, "skinChance": 0})", "coinChance"},
        BadFileCase{"MissingChance", R"({"startingOpenCount": 4, "coinChance": 1, "skinChance": 0})", "cardChance"},
        BadFileCase{"NothingButSkins", R"({"startingOpenCount": 4, "coinChance": 0, "cardChance": 0, "skinChance": 1})", "both 0"},
        BadFileCase{"UnknownKey", R"({"startingOpenCount": 4, "coinChance": 1, "cardChance": 1, "skinChance": 0, "gems": 2})", "gems"},
        BadFileCase{"NotAnObject", R"([4, 1, 1, 0])", "object"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });
