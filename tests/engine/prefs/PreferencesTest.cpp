/*
 * Covers the SQLite-backed Preferences store and the Analytics log, mostly by writing, closing and
 * then reading back what is on disk. Preferences must keep typed values across a reopen, replace a
 * damaged file with a working empty store, and throw when its location cannot exist. Analytics
 * must both answer lookups in memory and leave one JSON object per line in the data directory.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/Analytics.h"
#include "engine/prefs/Preferences.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::TempDir;

TEST(Preferences, TypedValuesPersistAcrossReopen) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        // The scope closes this store, so the checks below read what reached the file.
        auto p = Preferences::Open(file);
        p->SetInt("coins", 12);
        p->SetFloat("winRate", 0.68f);
        p->SetString("nickname", "你12345");
        // Quotes and SQL inside a key must be stored as plain text, not run as part of a
        // statement.
        p->SetString("it's \"quoted\"; DROP TABLE prefs;--", "safe");
        p->SetInt("coins", 13);  // overwrite
    }
    auto p = Preferences::Open(file);
    EXPECT_EQ(p->GetInt("coins"), 13);
    EXPECT_FLOAT_EQ(p->GetFloat("winRate"), 0.68f);
    EXPECT_EQ(p->GetString("nickname"), "你12345");
    EXPECT_EQ(p->GetString("it's \"quoted\"; DROP TABLE prefs;--"), "safe");
    // A key read as another type gives the default; missing keys give the default.
    EXPECT_EQ(p->GetInt("winRate", -1), -1);
    EXPECT_EQ(p->GetString("absent", "x"), "x");
    EXPECT_TRUE(p->HasKey("coins"));
    p->DeleteKey("coins");
    EXPECT_FALSE(p->HasKey("coins"));
    p->DeleteAll();
    EXPECT_FALSE(p->HasKey("nickname"));
}

TEST(Preferences, CorruptStoreIsMovedAsideAndStartsFresh) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(4096, 'x');
    }
    LogCapture log;
    auto p = Preferences::Open(file);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("moved it to"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite.corrupt-1"));
    // The fresh store has to accept writes at once, not merely open.
    p->SetInt("k", 1);
    EXPECT_EQ(p->GetInt("k"), 1);
}

TEST(Preferences, UnwritableLocationFailsLoudly) {
    TempDir dir;
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    // The parent path runs through a regular file, so no directory can be made there, even by
    // root.
    EXPECT_THROW(Preferences::Open(blocker / "sub" / "prefs.sqlite"), std::runtime_error);
}

TEST(Analytics, WritesJsonLinesAndKeepsRecords) {
    TempDir dir;
    {
        testing_support::TestEngine t(1, dir.path());
        Analytics::Get().DesignEvent("Round:1", 40);
        Analytics::Get().GameFinished({{"result", "win"}});
        EXPECT_EQ(Analytics::Get().Find("design", "Round:1").size(), 1u);
    }
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string line1, line2;
    std::getline(in, line1);
    std::getline(in, line2);
    // Keys come out in alphabetical order, and the 40 passed above is written as a floating-point
    // 40.0.
    EXPECT_EQ(line1, R"({"name":"Round:1","type":"design","value":40.0})");
    EXPECT_EQ(line2, R"({"fields":{"result":"win"},"type":"gameFinished"})");
}
