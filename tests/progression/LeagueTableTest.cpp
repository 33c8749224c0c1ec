/*
 * Checks the loader that reads league names and widths from a JSON file. One test loads the
 * shipped file and looks at what the game relies on; the others write small files into a temporary
 * directory. Bad input must end in a runtime_error that gives the reason and the file name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/GameServices.h"
#include "kit/Assets.h"
#include "progression/LeagueTable.h"
#include "support/DataFile.h"
#include "support/TestEngine.h"

using swingshot::LeagueTable;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(LeagueTable, ShippedTableIsUsable) {
    const LeagueTable table = LeagueTable::LoadFile(swingshot::AssetsDir() / "leagues.json");
    // Stops the test on an empty table, because the check on the first width below would read past
    // the end.
    ASSERT_FALSE(table.leagueNames.empty());
    ASSERT_EQ(table.leagueNames.size(), table.trophyAmounts.size());
    // A new profile has 1 trophy and must start in the first league.
    EXPECT_GT(table.trophyAmounts[0], 1);
}

// Two names with three widths load without complaint: equal lengths are asked only of the shipped
// table, not by the loader.
TEST(LeagueTable, ReadsNamesAndWidthsInOrder) {
    TempDir dir;
    WriteFile(dir.path() / "l.json", R"({"leagueNames": ["A", "B"], "trophyAmounts": [5, 7, 9]})");
    const LeagueTable table = LeagueTable::LoadFile(dir.path() / "l.json");
    EXPECT_EQ(table.leagueNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(table.trophyAmounts, (std::vector<int32_t>{5, 7, 9}));
}

TEST(LeagueTable, BadDataIsRejectedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each 2000000000 fits an int32_t, whose limit is 2147483647, but their sum of 4000000000 does
    // not. The last case has both required keys, so the misspelled extra one alone causes the
    // refusal.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "top level must be an object"},
        {R"({"trophyAmounts": [10]})", "missing \"leagueNames\""},
        {R"({"leagueNames": ["A"]})", "missing \"trophyAmounts\""},
        {R"({"leagueNames": [], "trophyAmounts": [10]})", "non-empty array"},
        {R"({"leagueNames": ["A"], "trophyAmounts": []})", "non-empty array"},
        {R"({"leagueNames": ["A", ""], "trophyAmounts": [10]})", "non-empty string"},
        {R"({"leagueNames": [3], "trophyAmounts": [10]})", "non-empty string"},
        {R"({"leagueNames": ["A"], "trophyAmounts": [10, 0]})", "positive"},
        {R"({"leagueNames": ["A"], "trophyAmounts": [-4]})", "positive"},
        {R"({"leagueNames": ["A"], "trophyAmounts": [2.5]})", "positive"},
        {R"({"leagueNames": ["A"], "trophyAmounts": ["10"]})", "positive"},
        {R"({"leagueNames": ["A"], "trophyAmounts": [2000000000, 2000000000]})", "add up"},
        {R"({"leagueNames": ["A"], "trophyAmounts": [10], "leagueNmaes": ["B"]})", "unknown key"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Every case overwrites the same file, so its name can be looked for in each message.
        WriteFile(dir.path() / "bad.json", c.json);
        try {
            LeagueTable::LoadFile(dir.path() / "bad.json");
            // Reached only if the load succeeded; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The reason is matched as a part of the message, so the wording around it may change.
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        }
    }
    // A file that does not exist is reported with the same exception type as bad content.
    EXPECT_THROW(LeagueTable::LoadFile(dir.path() / "missing.json"), std::runtime_error);
}
