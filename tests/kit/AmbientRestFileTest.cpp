/*
 * Checks that the shipped ambient rest settings load with positive values, and that bad files are
 * refused with a message naming the problem. Each bad text is written to a temporary file, loaded,
 * and its exception searched for the expected words.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/AmbientRestFile.h"
#include "kit/Assets.h"
#include "support/TestEngine.h"

using swingshot::LoadAmbientRestSettings;

TEST(AmbientRestFile, TheShippedFileLoads) {
    const engine::AmbientRestSettings s = LoadAmbientRestSettings(swingshot::AssetsDir() / "screen.json");
    EXPECT_GT(s.restAfterSeconds, 0);
    EXPECT_GT(s.restingFramesPerSecond, 0);
}

// Text that is not JSON and JSON without the ambientRest group share one message. The numeric rows
// put just one field out of range, so the message must name that field.
TEST(AmbientRestFile, ABadFileFailsNamingWhatIsWrong) {
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"not JSON", "{", "needs an object"},
        {"no group", R"({"rest": {}})", "needs an object"},
        {"a missing field", R"({"ambientRest": {"restAfterSeconds": 5}})", "restingFramesPerSecond is missing"},
        {"text for a number", R"({"ambientRest": {"restAfterSeconds": "5", "restingFramesPerSecond": 10}})",
         "restAfterSeconds must be a number"},
        {"a negative quiet time", R"({"ambientRest": {"restAfterSeconds": -1, "restingFramesPerSecond": 10}})",
         "restAfterSeconds must be from"},
        {"a resting rate of 0", R"({"ambientRest": {"restAfterSeconds": 5, "restingFramesPerSecond": 0}})",
         "restingFramesPerSecond must be from"},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / "screen.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // loading; reopening also truncates the previous case.
        std::ofstream(file) << c.text;
        try {
            LoadAmbientRestSettings(file);
            // Reached only if loading did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(LoadAmbientRestSettings(dir.path() / "missing.json"), std::runtime_error);
}
